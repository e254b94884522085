// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace amarel {

// The language to show among `available` (file suffixes such as "de" or "pt_BR") for someone
// who reads `uiLanguages` (best first, as QLocale::uiLanguages lists them): the first one that
// has a file of its own, of its language ("de_AT" reads "de") or of a variant of its language
// ("pt_PT" reads "pt_BR"); English when none has.
QString chooseLanguage(const QStringList& uiLanguages, const QStringList& available);

// Installs the texts of `locale` from :/i18n/<prefix>_<language>.qm (English as the fallback)
// and lays the application out right to left when the chosen language is written so. Returns
// the language installed ("" when not even English was found).
QString installLanguage(const QString& prefix, const QLocale& locale);

} // namespace amarel

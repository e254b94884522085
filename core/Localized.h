// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace amarel {

// The text of a localization key (Qt ID-based translations); the key itself when no
// translation is loaded.
QString localized(const char* key);
// The same, used as a format with one string argument ("%1").
QString localized(const char* key, const QString& argument);

// Loads the texts for the current locale into the application (English when it has none).
void installTranslations();

} // namespace amarel

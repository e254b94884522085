// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Note.h"

#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace amarel {

// The locale's short time without seconds, which some locales' short form has (the C locale's
// is "HH:mm:ss"): note times and the partner's clock change once a minute at most.
QString shortTimeWithoutSeconds(const QLocale& locale, QTime time);

// What a voice note's length shows: whole seconds, halves away from zero; 0 when the length
// is absent or not a finite number (a partner's "dur" can be anything).
int noteLengthSeconds(const std::optional<double>& seconds);

// The meta line under a note: its local time in the locale's short form, and for own notes
// the delivery state (" · Sending", " · Saved for later", " ✓✓").
QString noteMetaText(const Note& note, const QLocale& locale = QLocale());

// A note as a screen reader says it: who wrote it, when, for own notes the delivery state, and
// the text or that it is a voice note of so many seconds ("Ada, 14:02, delivered: hi").
QString noteSpokenText(const Note& note, const QString& author, const QLocale& locale = QLocale());

} // namespace amarel

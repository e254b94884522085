#pragma once

#include "core/Note.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace amarel {

// What a voice note's length shows: whole seconds, halves away from zero; 0 when the length
// is absent or not a finite number (a partner's "dur" can be anything).
int noteLengthSeconds(const std::optional<double>& seconds);

// The meta line under a note: its local time in the locale's short form, and for own notes
// the delivery state (" · Sending", " · Saved for later", " ✓✓").
QString noteMetaText(const Note& note, const QLocale& locale = QLocale());

} // namespace amarel

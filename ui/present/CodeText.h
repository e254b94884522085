// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace amarel {

// An 8-character code as "ABCD-EFGH"; any other length unchanged.
QString displayCode(const QString& code);

// The join field after an edit: the normalised code (at most 8 characters, upper case),
// with a hyphen after the fourth once there are more than four.
QString joinFieldText(const QString& text);

// The join field after an edit from `before` to `typed`. Typing keeps the rules above; pasted
// text is searched for a code, and text that holds none is refused: the field keeps `before`.
struct JoinFieldEdit {
    QString text;
    bool refused = false;
};
JoinFieldEdit joinFieldEdit(const QString& before, const QString& typed);

} // namespace amarel

#pragma once

#include <QString>

namespace amarel {

// An 8-character code as "ABCD-EFGH"; any other length unchanged.
QString displayCode(const QString& code);

// The join field after an edit: the normalised code (at most 8 characters, upper case),
// with a hyphen after the fourth once there are more than four.
QString joinFieldText(const QString& text);

} // namespace amarel

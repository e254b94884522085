#pragma once

#include <QString>

namespace amarel {

// Short labels of the microphone modes, by raw value, so that the live activity record's
// string fields can be shown as they are.
namespace MicModeLabel {

// The localized short label ("short" is a keyword in C++); the em dash for an empty or unknown
// value.
QString shortLabel(const QString& rawValue);

} // namespace MicModeLabel
} // namespace amarel

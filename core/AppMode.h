#pragma once

#include <QString>
#include <QStringView>

namespace amarel {

// Stored and sent as "walkie" and "together".
enum class AppMode { walkie, together };

inline QString rawValue(AppMode mode) {
    return mode == AppMode::together ? QStringLiteral("together") : QStringLiteral("walkie");
}

// Only the exact raw string "together" is together mode; anything else is walkie.
inline AppMode appModeFromRaw(QStringView raw) {
    return raw == u"together" ? AppMode::together : AppMode::walkie;
}

} // namespace amarel

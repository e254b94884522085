// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

namespace amarel {

namespace AppModes {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppMode)
// Stored and sent as "walkie" and "together".
enum class Value { Walkie, Together };
Q_ENUM_NS(Value)
} // namespace AppModes

using AppMode = AppModes::Value;

inline QString rawValue(AppMode mode) {
    return mode == AppMode::Together ? QStringLiteral("together") : QStringLiteral("walkie");
}

// Only the exact raw string "together" is together mode; anything else is walkie.
inline AppMode appModeFromRaw(QStringView raw) {
    return raw == u"together" ? AppMode::Together : AppMode::Walkie;
}

} // namespace amarel

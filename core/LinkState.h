// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace amarel {

namespace LinkStates {
Q_NAMESPACE
QML_NAMED_ELEMENT(LinkState)
// The link to the partner, in this order; it has no stored form.
enum class Value { Offline, Connecting, Waiting, Connected };
Q_ENUM_NS(Value)
} // namespace LinkStates

using LinkState = LinkStates::Value;

inline QString toText(LinkState state) {
    switch (state) {
    case LinkState::Offline:
        return QStringLiteral("offline");
    case LinkState::Connecting:
        return QStringLiteral("connecting");
    case LinkState::Waiting:
        return QStringLiteral("waiting");
    case LinkState::Connected:
        return QStringLiteral("connected");
    }
    return {};
}

} // namespace amarel

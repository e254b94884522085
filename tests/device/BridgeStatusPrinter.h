// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "device/PushToTalkBridge.h"

#include <QByteArray>

// QCOMPARE prints the push-to-talk bridge's status as the bridge tells it.
namespace amarel {
inline char* toString(const PushToTalkBridge::Status& status) {
    return qstrdup(status.toString().toUtf8().constData());
}
} // namespace amarel

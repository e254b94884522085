// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/MicMode.h"
#include "core/AppMode.h"
#include "core/LinkState.h"
#include "core/ScenePhase.h"

#include <QByteArray>

// QCOMPARE prints these by name.
namespace amarel {
// QTest frees the string it gets back with delete[], so each overload hands over a fresh qstrdup
// copy rather than the data of a temporary QByteArray.
inline char* toString(LinkState state) {
    return qstrdup(qPrintable(toText(state)));
}
inline char* toString(AppMode mode) {
    return qstrdup(qPrintable(rawValue(mode)));
}
inline char* toString(MicMode mode) {
    return qstrdup(qPrintable(rawValue(mode)));
}
// Any phase other than active and inactive prints as "background", so a phase added later would
// show under that name in failure messages.
inline char* toString(ScenePhase phase) {
    return qstrdup(phase == ScenePhase::active     ? "active"
                   : phase == ScenePhase::inactive ? "inactive"
                                                   : "background");
}
} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/IntentCenter.h"

#include <QCoreApplication>
#include <QThread>

namespace amarel {

IntentCenter::IntentCenter() {
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

IntentCenter& IntentCenter::instance() {
    static IntentCenter center;
    return center;
}

void IntentCenter::post(const QString& name) {
    // A direct call on the main thread, a queued one from any other thread.
    QMetaObject::invokeMethod(this, [this, name] { deliver(name); });
}

void IntentCenter::deliver(const QString& name) {
    emit posted(name);
    if (name == amarelSendHeartbeat)
        emit heartbeatRequested();
    else if (name == amarelToggleSpeaker)
        emit speakerToggleRequested();
}

} // namespace amarel

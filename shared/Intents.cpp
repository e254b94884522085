// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/Intents.h"

#include <QCoreApplication>

namespace amarel {

QString SendHeartbeatIntent::localizedTitle() {
    //% "Send heartbeat"
    return qtTrId("Send heartbeat");
}

void SendHeartbeatIntent::perform() const {
    IntentCenter::instance().post(notificationName);
}

QString ToggleSpeakerIntent::localizedTitle() {
    //% "Mute or unmute partner"
    return qtTrId("Mute or unmute partner");
}

void ToggleSpeakerIntent::perform() const {
    IntentCenter::instance().post(notificationName);
}

} // namespace amarel

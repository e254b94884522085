#include "shared/Intents.h"

#include <QCoreApplication>

namespace amarel {

QString SendHeartbeatIntent::localizedTitle() {
    return qtTrId("Send heartbeat");
}

void SendHeartbeatIntent::perform() const {
    IntentCenter::instance().post(notificationName);
}

QString ToggleSpeakerIntent::localizedTitle() {
    return qtTrId("Mute or unmute partner");
}

void ToggleSpeakerIntent::perform() const {
    IntentCenter::instance().post(notificationName);
}

} // namespace amarel

#pragma once

#include <QString>

namespace amarel {

class Battery;
class BundleInfo;
class Clock;
class IntentCenter;
class Notifications;
class Preferences;
class RecordPermission;
class RelayClient;
class SecretStore;
class TimeZoneSource;

// What the app model is built on. The model owns none of it; everything must outlive the
// model. Tests build it on doubles; AppModel::shared() on the Linux implementations.
struct AppServices {
    Clock& clock;
    Preferences& prefs;
    SecretStore& secrets;
    const BundleInfo& bundle;
    Battery& battery;
    TimeZoneSource& timeZone;
    RecordPermission& recordPermission;
    RelayClient& relay;
    // Where "notes.json" lives (the profile's data directory).
    QString dataDir;
    // Null where the platform has none: authorization is then never asked.
    Notifications* notifications = nullptr;
    // The in-process intent notifications; null to observe none.
    IntentCenter* intents = nullptr;
};

} // namespace amarel

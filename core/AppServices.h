// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace amarel {

class AudioEngine;
class Battery;
class BundleInfo;
class Clock;
class Haptics;
class IntentCenter;
class LiveActivityService;
class MicModeService;
class Notifications;
class Preferences;
class PushToTalkPortal;
class RecordPermission;
class RelayClient;
class Screen;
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
    AudioEngine& audio;
    Haptics& haptics;
    LiveActivityService& liveActivities;
    Screen& screen;
    MicModeService& micModes;
    // Makes the system push-to-talk channel's portal for each start().
    std::function<std::unique_ptr<PushToTalkPortal>()> pushToTalkPortal;
    // Where "notes.json" lives (the profile's data directory).
    QString dataDir;
    // Null where the platform has none: authorization is then never asked.
    Notifications* notifications = nullptr;
    // The in-process intent notifications; null to observe none.
    IntentCenter* intents = nullptr;
};

} // namespace amarel

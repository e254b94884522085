#pragma once

#include "audio/AudioEngine.h"
#include "audio/VoiceProcessor.h"
#include "core/AppModel.h"
#include "device/Haptics.h"
#include "platform/BundleInfo.h"
#include "platform/Preferences.h"
#include "platform/testing/FakeBattery.h"
#include "platform/testing/FakeLiveActivityService.h"
#include "platform/testing/FakeMicModeService.h"
#include "platform/testing/FakeNetworkMonitor.h"
#include "platform/testing/FakeNotifications.h"
#include "platform/testing/FakePushToTalkPortal.h"
#include "platform/testing/FakeRecordPermission.h"
#include "platform/testing/FakeScreen.h"
#include "platform/testing/FixedTimeZone.h"
#include "platform/testing/MemorySecretStore.h"
#include "platform/testing/RecordingHapticEngine.h"
#include "relay/RelayClient.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace amarel {

// One app model in real time on the given sound hardware, everything else on doubles: the
// real relay client, the real audio engine (with the voice processing of the program unless
// told otherwise), files in `dir`.
struct BenchSide {
    BenchSide(const QString& dir, const QString& name, const QString& server,
              std::unique_ptr<AudioDevice> device, bool processing)
        : bundle(writeBundle(dir))
        , prefs(QDir(dir).filePath(QStringLiteral("preferences.json")))
        , relay(Clock::system(), std::make_unique<FakeNetworkMonitor>())
        , audio(std::move(device), processing ? VoiceProcessor::create() : nullptr, Clock::system())
        , haptics(std::make_unique<RecordingHapticEngine>(),
                  std::make_unique<RecordingFeedbackGenerators>()) {
        // The system applies the mode the model wants: no hint, no mismatch.
        micModes.active = micModes.preferred = 1;
        prefs.setString(QStringLiteral("name"), name);
        prefs.setString(QStringLiteral("server"), server);
        model = std::make_unique<AppModel>(AppServices{
            .clock = Clock::system(),
            .prefs = prefs,
            .secrets = secrets,
            .bundle = bundle,
            .battery = battery,
            .timeZone = timeZone,
            .recordPermission = recordPermission,
            .relay = relay,
            .audio = audio,
            .haptics = haptics,
            .liveActivities = liveActivities,
            .screen = screen,
            .micModes = micModes,
            .pushToTalkPortal = [] { return std::make_unique<FakePushToTalkPortal>(); },
            .dataDir = QDir(dir).filePath(QStringLiteral("data")),
            .notifications = &notifications,
            .intents = nullptr,
        });
    }
    ~BenchSide() { model.reset(); }

    void pair(const QString& code, const QString& role) {
        model->pair(code, role);
        recordPermission.answerAll();
    }

    BundleInfo bundle;
    Preferences prefs;
    MemorySecretStore secrets;
    FakeBattery battery;
    FixedTimeZone timeZone;
    FakeRecordPermission recordPermission;
    FakeNotifications notifications;
    RelayClient relay;
    AudioEngine audio;
    Haptics haptics;
    FakeLiveActivityService liveActivities;
    FakeScreen screen;
    FakeMicModeService micModes;
    std::unique_ptr<AppModel> model;

private:
    static QString writeBundle(const QString& dir) {
        const QString bundleDir = QDir(dir).filePath(QStringLiteral("bundle"));
        QDir().mkpath(bundleDir);
        QFile file(QDir(bundleDir).filePath(QStringLiteral("info.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write("{}");
        return bundleDir;
    }
};

} // namespace amarel

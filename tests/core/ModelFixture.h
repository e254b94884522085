#pragma once

#include "audio/testing/VirtualAudioDevice.h"
#include "core/AppModel.h"
#include "platform/BundleInfo.h"
#include "platform/Preferences.h"
#include "platform/testing/FakeBattery.h"
#include "platform/testing/FakeLiveActivityService.h"
#include "platform/testing/FakeMicModeService.h"
#include "platform/testing/FakePushToTalkPortal.h"
#include "platform/testing/FakeScreen.h"
#include "platform/testing/FakeNetworkMonitor.h"
#include "platform/testing/FakeNotifications.h"
#include "platform/testing/FakeRecordPermission.h"
#include "platform/testing/FixedTimeZone.h"
#include "platform/testing/MemorySecretStore.h"
#include "platform/testing/RecordingHapticEngine.h"
#include "platform/testing/VirtualClock.h"
#include "relay/RelayClient.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

namespace amarel {

// One app model on test doubles: preferences and notes in a temporary directory, secrets in
// memory, time on a virtual clock, the real relay client (on that clock) for the network.
struct ModelFixture {
    explicit ModelFixture(const QJsonObject& info = defaultInfo())
        : bundle(writeBundle(info))
        , prefs(dir.filePath(QStringLiteral("config/preferences.json"))) {
        auto device = std::make_unique<VirtualAudioDevice>();
        audioDevice = device.get();
        audio = std::make_unique<AudioEngine>(std::move(device), nullptr, clock);
        auto engine = std::make_unique<RecordingHapticEngine>();
        auto fallback = std::make_unique<RecordingFeedbackGenerators>();
        hapticEngine = engine.get();
        hapticFallback = fallback.get();
        haptics = std::make_unique<Haptics>(std::move(engine), std::move(fallback));
    }

    static QJsonObject defaultInfo() {
        return {{QStringLiteral("AmarelServerURL"), QStringLiteral("relay.test.org")},
                {QStringLiteral("AmarelPlaceholderHost"), QStringLiteral("relay.example.invalid")}};
    }

    // Writes what a preference file would hold, before the model reads it.
    void setStoredPreferences(const QJsonObject& values) {
        for (auto it = values.begin(); it != values.end(); ++it)
            prefs.setValue(it.key(), it.value());
    }

    AppModel& make(IntentCenter* intents = nullptr) {
        relay = std::make_unique<RelayClient>(clock, std::make_unique<FakeNetworkMonitor>());
        model = std::make_unique<AppModel>(AppServices{
            .clock = clock,
            .prefs = prefs,
            .secrets = secrets,
            .bundle = bundle,
            .battery = battery,
            .timeZone = timeZone,
            .recordPermission = recordPermission,
            .relay = *relay,
            .audio = *audio,
            .haptics = *haptics,
            .liveActivities = liveActivities,
            .screen = screen,
            .micModes = micModes,
            .pushToTalkPortal =
                [this] {
                    auto portal = std::make_unique<FakePushToTalkPortal>();
                    pushToTalkPortal = portal.get();
                    return portal;
                },
            .dataDir = dir.filePath(QStringLiteral("data")),
            .notifications = &notifications,
            .intents = intents,
        });
        return *model;
    }

    QString notesPath() const { return dir.filePath(QStringLiteral("data/notes.json")); }

    QTemporaryDir dir;
    BundleInfo bundle;
    Preferences prefs;
    VirtualClock clock;
    MemorySecretStore secrets;
    FakeBattery battery;
    FixedTimeZone timeZone;
    FakeRecordPermission recordPermission;
    FakeNotifications notifications;
    std::unique_ptr<RelayClient> relay;
    VirtualAudioDevice* audioDevice = nullptr; // owned by `audio`
    std::unique_ptr<AudioEngine> audio;
    RecordingHapticEngine* hapticEngine = nullptr; // owned by `haptics`
    RecordingFeedbackGenerators* hapticFallback = nullptr;
    std::unique_ptr<Haptics> haptics;
    FakeLiveActivityService liveActivities;
    FakeScreen screen;
    FakeMicModeService micModes;
    FakePushToTalkPortal* pushToTalkPortal = nullptr; // owned by the model's bridge
    std::unique_ptr<AppModel> model;

private:
    QString writeBundle(const QJsonObject& info) {
        const QString bundleDir = dir.filePath(QStringLiteral("bundle"));
        QDir().mkpath(bundleDir);
        QFile file(QDir(bundleDir).filePath(QStringLiteral("info.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(info).toJson());
        return bundleDir;
    }
};

} // namespace amarel

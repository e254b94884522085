// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ModelDoubles.h"
#include "audio/testing/VirtualAudioDevice.h"
#include "device/Haptics.h"
#include "link/RelayClient.h"
#include "platform/testing/FakeNetworkMonitor.h"
#include "platform/testing/RecordingHapticEngine.h"
#include "platform/testing/VirtualClock.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace amarel {

// One app model on test doubles: preferences and notes in a temporary directory, secrets in
// memory, time on a virtual clock, the real relay client (on that clock) for the network.
struct ModelFixture : ModelDoubles {
    explicit ModelFixture(const QJsonObject& info = defaultInfo())
        : bundle(writeBundle(dir.path(), info))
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
        model = std::make_unique<AppModel>(services(clock, prefs, bundle, *relay, *audio, *haptics,
                                                    dir.filePath(QStringLiteral("data")), intents));
        return *model;
    }

    QString notesPath() const { return dir.filePath(QStringLiteral("data/notes.json")); }

    // The patterns the haptic engine played, by name ("?" for one no named pattern makes).
    QStringList hapticsPlayed() const {
        QStringList names;
        for (const HapticPattern& played : hapticEngine->played) {
            QString name = QStringLiteral("?");
            for (Haptics::Pattern p : Haptics::allPatterns())
                if (Haptics::events(p) == played)
                    name = Haptics::rawValue(p);
            names.append(name);
        }
        return names;
    }

    QTemporaryDir dir;
    BundleInfo bundle;
    Preferences prefs;
    VirtualClock clock;
    std::unique_ptr<RelayClient> relay;
    VirtualAudioDevice* audioDevice = nullptr; // owned by `audio`
    std::unique_ptr<AudioEngine> audio;
    RecordingHapticEngine* hapticEngine = nullptr; // owned by `haptics`
    RecordingFeedbackGenerators* hapticFallback = nullptr;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<AppModel> model;
};

} // namespace amarel

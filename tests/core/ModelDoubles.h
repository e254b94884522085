// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/AppModel.h"
#include "platform/BundleInfo.h"
#include "platform/Preferences.h"
#include "platform/testing/FakeBattery.h"
#include "platform/testing/FakeLiveActivityService.h"
#include "platform/testing/FakeMicModeService.h"
#include "platform/testing/FakeNotifications.h"
#include "platform/testing/FakePushToTalkPortal.h"
#include "platform/testing/FakeRecordPermission.h"
#include "platform/testing/FakeScreen.h"
#include "platform/testing/FixedTimeZone.h"
#include "platform/testing/MemorySecretStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace amarel {

// The platform services of one app model, all test doubles. Tests and benchmarks differ only
// in the clock, files, relay client, audio engine and haptics they hand in.
struct ModelDoubles {
    // Binds the caller's clock, preferences, bundle, relay client, audio engine and haptics to
    // this struct's own doubles by reference, so this struct must outlive the model built from the
    // result.
    AppServices services(Clock& clock, Preferences& prefs, const BundleInfo& bundle,
                         RelayClient& relay, AudioEngine& audio, Haptics& haptics,
                         const QString& dataDir, IntentCenter* intents) {
        // The designated initializers must follow the declaration order of AppServices' members,
        // or the code does not compile.
        return AppServices{
            .clock = clock,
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
            .pushToTalkPortal =
                [this] {
                    // Each call makes a new portal and hands its ownership to the caller, keeping
                    // only a raw pointer for the test to reach.
                    auto portal = std::make_unique<FakePushToTalkPortal>();
                    // A later call overwrites this pointer with the newest portal; until the
                    // factory first runs it stays null.
                    pushToTalkPortal = portal.get();
                    return portal;
                },
            .dataDir = dataDir,
            .notifications = &notifications,
            .intents = intents,
        };
    }

    // Makes `dir`/bundle with an info.json holding `info`; its path.
    static QString writeBundle(const QString& dir, const QJsonObject& info) {
        // For a `dir` of "/tmp/x" this gives "/tmp/x/bundle", and info.json is written inside it.
        const QString bundleDir = QDir(dir).filePath(QStringLiteral("bundle"));
        // mkpath also creates any missing parent directories.
        QDir().mkpath(bundleDir);
        QFile file(QDir(bundleDir).filePath(QStringLiteral("info.json")));
        // If the file cannot be opened, no info.json is written, yet the path is still returned.
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(info).toJson());
        return bundleDir;
    }

    // Secrets stay in memory, so nothing is written to the user's keyring.
    MemorySecretStore secrets;
    FakeBattery battery;
    FixedTimeZone timeZone;
    FakeRecordPermission recordPermission;
    // Handed to the model by address, unlike the other doubles, which are bound by reference.
    FakeNotifications notifications;
    FakeLiveActivityService liveActivities;
    FakeScreen screen;
    FakeMicModeService micModes;
    FakePushToTalkPortal* pushToTalkPortal = nullptr; // owned by the model's bridge
};

} // namespace amarel

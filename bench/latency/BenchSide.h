// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioEngine.h"
#include "audio/VoiceProcessor.h"
#include "device/Haptics.h"
#include "link/RelayClient.h"
#include "platform/testing/FakeNetworkMonitor.h"
#include "platform/testing/RecordingHapticEngine.h"
#include "tests/core/ModelDoubles.h"

#include <QDir>
#include <memory>

namespace amarel {

// One app model in real time on the given sound hardware, everything else on doubles: the
// real relay client, the real audio engine (with the voice processing of the program unless
// told otherwise), files in `dir`.
struct BenchSide : ModelDoubles {
    BenchSide(const QString& dir, const QString& name, const QString& server,
              std::unique_ptr<AudioDevice> device, bool processing)
        : bundle(writeBundle(dir, {}))
        , prefs(QDir(dir).filePath(QStringLiteral("preferences.json")))
        , relay(Clock::system(), std::make_unique<FakeNetworkMonitor>())
        , audio(std::move(device), processing ? VoiceProcessor::create() : nullptr, Clock::system())
        , haptics(std::make_unique<RecordingHapticEngine>(),
                  std::make_unique<RecordingFeedbackGenerators>()) {
        // The system applies the mode the model wants: no hint, no mismatch.
        micModes.active = micModes.preferred = 1;
        prefs.setString(QStringLiteral("name"), name);
        prefs.setString(QStringLiteral("server"), server);
        model = std::make_unique<AppModel>(
            services(Clock::system(), prefs, bundle, relay, audio, haptics,
                     QDir(dir).filePath(QStringLiteral("data")), nullptr));
    }
    ~BenchSide() { model.reset(); }

    void pair(const QString& code, const QString& role) {
        model->pairing().pair(code, role);
        recordPermission.answerAll();
    }

    BundleInfo bundle;
    Preferences prefs;
    RelayClient relay;
    AudioEngine audio;
    Haptics haptics;
    std::unique_ptr<AppModel> model;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ConnectedModel.h"
#include "TestPrinters.h"
#include "audio/testing/AudioEngineProbe.h"

#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

namespace amarel {

// A model paired as "a" and started on a scripted relay, with the record permission
// answered, so that its audio engine runs on the virtual device. What it plays, sends and
// shows is read back from the doubles.
struct TalkRig : ConnectedModel {
    explicit TalkRig(const QJsonObject& info = ModelFixture::defaultInfo())
        : ConnectedModel(info) {}

    // True once the relay connection is open (the partner not yet there). Without an answer
    // to the record permission request, the audio engine stays off.
    bool start(bool recordGranted = true, bool answerPermission = true) {
        f.recordPermission.granted = recordGranted;
        launch();
        if (answerPermission)
            f.recordPermission.answerAll();
        return linkBecomes(LinkState::Waiting);
    }
    bool partnerArrives() {
        send(R"({"t":"welcome","partnerOnline":true})");
        return linkBecomes(LinkState::Connected);
    }
    bool partnerLeaves() {
        send(R"({"t":"presence","online":false})");
        return linkBecomes(LinkState::Waiting);
    }

    // True once everything the model sent until now has reached the relay: a marker sent
    // on the same socket arrives after it. Unlike ConnectedModel's settle, it hands the model
    // nothing.
    bool settle() {
        Msg marker(QStringLiteral("marker"));
        marker.id = QString::number(++m_markers);
        if (!f.relay->send(marker))
            return false;
        return QTest::qWaitFor(
            [&] {
                const QList<Msg> markers = sent(QStringLiteral("marker"));
                return !markers.isEmpty() && markers.last().id == marker.id;
            },
            10000);
    }

    // The haptic patterns played, by name, and forgets them.
    QStringList takeHaptics() {
        const QStringList names = f.hapticsPlayed();
        f.hapticEngine->played.clear();
        return names;
    }

    // The cues queued on the speaker, in order, as "up" or "down": each chirp is two 70 ms
    // tones, rising 1200 then 1600 Hz or falling 1600 then 1000 Hz, told apart by the pitch
    // of the first tone.
    QStringList takeCues() {
        QStringList cues;
        constexpr int tone = AudioEngine::playRate * 7 / 100;
        for (;;) {
            const std::vector<float> played = f.audioDevice->pullSpeaker(2 * tone);
            float peak = 0.0f;
            for (float x : played)
                peak = std::max(peak, std::abs(x));
            if (played.size() < size_t(2 * tone) || peak < 0.01f)
                return cues;
            int crossings = 0;
            for (int k = 1; k < tone; ++k)
                crossings += (played[size_t(k - 1)] < 0) != (played[size_t(k)] < 0);
            // 1200 Hz crosses zero 168 times in 70 ms, 1600 Hz 224 times.
            cues.append(crossings < 196 ? QStringLiteral("up") : QStringLiteral("down"));
        }
    }

    // Feeds `seconds` of a voice-loud tone to the microphone.
    void speak(double seconds) {
        const int n = int(seconds * AudioEngine::playRate);
        std::vector<float> samples(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            samples[size_t(k)] =
                0.3f * float(std::sin(2.0 * std::numbers::pi * 440.0 * k / AudioEngine::playRate));
        f.audioDevice->feedMicrophone(samples, 960);
    }

    QString profile() const { return AudioEngine::profileName(f.audio->profile()); }

private:
    int m_markers = 0;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "../audio/AudioTestSignals.h"
#include "../core/ModelFixture.h"
#include "../core/RelayProcess.h"
#include "protocol/AudioFrame.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace amarel::e2e {

// 10 ms at 48 kHz: the period in which the virtual devices are driven.
constexpr int period = 480;
constexpr Milliseconds periodTime{10};
// A cue is two tones of 70 ms.
constexpr int cueLength = 2 * 3360;

// Sits between a model's relay client and the model: records what arrives as the model reads
// it (opened when it came sealed; `wire` keeps it as it came), then hands it on.
class Tap final : public RelayClientDelegate {
public:
    explicit Tap(AppModel& model)
        : m_model(model) {}

    void relayConnectionChanged(bool connected) override {
        m_model.relayConnectionChanged(connected);
    }
    void relayReceived(const Msg& msg) override {
        wire.append(msg);
        if (const std::optional<Msg> readable = m_model.encryption().endToEnd().readable(msg))
            messages.append(*readable);
        m_model.relayReceived(msg);
    }
    void relayReceivedAudio(const QByteArray& frame) override {
        wireFrames.append(frame);
        if (const std::optional<QByteArray> readable =
                m_model.encryption().endToEnd().readableFrame(frame))
            frames.append(*readable);
        m_model.relayReceivedAudio(frame);
    }

    QList<Msg> received(const QString& type) const {
        QList<Msg> out;
        for (const Msg& msg : messages)
            if (msg.t == type)
                out.append(msg);
        return out;
    }

    QList<Msg> messages;
    QList<QByteArray> frames;
    QList<Msg> wire;
    QList<QByteArray> wireFrames;

private:
    AppModel& m_model;
};

// The bundle of a side: encryption as the test run asks (AMAREL_TEST_E2E=NO runs every flow
// with it switched off).
inline QJsonObject sideInfo(const QString& e2e = QString()) {
    QJsonObject info = ModelFixture::defaultInfo();
    info.insert(QStringLiteral("AmarelE2EEnabled"),
                e2e.isEmpty() ? qEnvironmentVariable("AMAREL_TEST_E2E", QStringLiteral("YES"))
                              : e2e);
    return info;
}

// One side: a model on its doubles, its relay traffic tapped, its speaker recorded.
struct Side : ModelFixture {
    Side(const QString& name, const QUrl& relayUrl, const QString& e2e = QString())
        : ModelFixture(sideInfo(e2e)) {
        setStoredPreferences({{"name", name}, {"server", relayUrl.toString()}});
        make();
        tap = std::make_unique<Tap>(*model);
        relay->setDelegate(tap.get());
        // Counted on the thread that feeds the microphone (here the test's) before the model
        // moves each frame to its main thread.
        auto send = std::move(audio->onFrame);
        audio->onFrame = [this, send](QByteArray frame) {
            ++framesSent;
            if (send)
                send(std::move(frame));
        };
    }
    ~Side() { relay->setDelegate(model.get()); }

    void pair(const QString& code, const QString& role) {
        model->pairing().pair(code, role);
        recordPermission.answerAll();
    }

    // What the microphone hears from now on (silence after its end).
    void say(std::vector<float> samples) {
        m_mic = std::move(samples);
        m_micAt = 0;
    }

    // One 10 ms period of the device: the microphone delivers, the speaker plays, the clock
    // moves on.
    void tick() {
        std::vector<float> input(period, 0.0f);
        for (int k = 0; k < period && m_micAt < m_mic.size(); ++k)
            input[size_t(k)] = m_mic[m_micAt++];
        audioDevice->feedMicrophone(input);
        const std::vector<float> out = audioDevice->pullSpeaker(period);
        heard.insert(heard.end(), out.begin(), out.end());
        if (out.empty())
            heard.insert(heard.end(), size_t(period), 0.0f);
        clock.advance(periodTime);
    }

    std::unique_ptr<Tap> tap;
    int framesSent = 0;
    std::vector<float> heard;

private:
    std::vector<float> m_mic;
    size_t m_micAt = 0;
};

// Two sides paired through the real relay. Time runs in 10 ms periods on both devices and
// both virtual clocks at once; while the two are connected, each period waits until every
// audio frame sent has arrived, so the network takes no time.
struct Pair {
    explicit Pair(const QUrl& relayUrl, const QString& e2eA = QString(),
                  const QString& e2eB = QString())
        : a(QStringLiteral("Ada"), relayUrl, e2eA)
        , b(QStringLiteral("Bo"), relayUrl, e2eB)
        , code(Pairing::generateCode()) {}

    // Only `a` pairs: the partner is away.
    bool connectA() {
        a.pair(code, QStringLiteral("a"));
        return QTest::qWaitFor([&] { return a.model->pairing().link() == LinkState::Waiting; },
                               10000);
    }
    // `b` joins; both end connected, each with the other's hello.
    bool connectB() {
        b.pair(code, QStringLiteral("b"));
        return QTest::qWaitFor(
            [&] {
                return a.model->pairing().link() == LinkState::Connected &&
                       b.model->pairing().link() == LinkState::Connected &&
                       a.model->pairing().partner().name == "Bo" &&
                       b.model->pairing().partner().name == "Ada";
            },
            10000);
    }
    bool connectBoth() { return connectA() && connectB(); }

    bool tick() {
        a.tick();
        b.tick();
        // Text messages (states, notes) flow at once.
        QCoreApplication::processEvents();
        if (a.model->pairing().link() != LinkState::Connected ||
            b.model->pairing().link() != LinkState::Connected)
            return true;
        return QTest::qWaitFor(
            [&] {
                return b.tap->frames.size() >= a.framesSent && a.tap->frames.size() >= b.framesSent;
            },
            10000);
    }
    bool run(Milliseconds time) {
        for (qint64 t = 0; t < time.count(); t += periodTime.count())
            if (!tick())
                return false;
        return true;
    }

    Side a;
    Side b;
    QString code;
};

// Signal analysis of what a speaker played.
namespace sound {

// Amplitude of the `frequency` component in x[from, from + count) (Goertzel).
inline double tone(const std::vector<float>& x, size_t from, int count, double frequency) {
    const double w = 2.0 * std::numbers::pi * frequency / 48000.0;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (int k = 0; k < count && from + size_t(k) < x.size(); ++k) {
        const double s0 = x[from + size_t(k)] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / count;
}

inline int dominant(const std::vector<float>& x, size_t from, int count) {
    int best = 0;
    double bestAmp = 0.0;
    for (int f : {1000, 1200, 1600}) {
        const double amp = tone(x, from, count, f);
        if (amp > bestAmp) {
            bestAmp = amp;
            best = f;
        }
    }
    return best;
}

// "up" or "down" when a cue begins at `from`, else "none".
inline QString cueAt(const std::vector<float>& x, size_t from) {
    // The middle 50 ms of each 70 ms tone.
    const int first = dominant(x, from + 480, 2400);
    const int second = dominant(x, from + 3360 + 480, 2400);
    if (first == 1200 && second == 1600)
        return QStringLiteral("up");
    if (first == 1600 && second == 1000)
        return QStringLiteral("down");
    return QStringLiteral("none");
}

// Index of the first sample louder than `level` at or after `from`; x.size() when none.
inline size_t firstSound(const std::vector<float>& x, size_t from = 0, float level = 1e-3f) {
    for (size_t k = from; k < x.size(); ++k)
        if (std::abs(x[k]) > level)
            return k;
    return x.size();
}

// One past the last sample louder than `level`; 0 when none.
inline size_t endOfSound(const std::vector<float>& x, float level = 1e-3f) {
    for (size_t k = x.size(); k > 0; --k)
        if (std::abs(x[k - 1]) > level)
            return k;
    return 0;
}

struct Match {
    double correlation = 0.0;
    qint64 lag = 0; // heard index minus said index
};

// Where `said[from, from + count)` best matches what was heard, with the lag searched in
// [minLag, maxLag].
inline Match bestMatch(const std::vector<float>& said, size_t from, int count,
                       const std::vector<float>& heard, qint64 minLag, qint64 maxLag) {
    Match best;
    for (qint64 lag = minLag; lag <= maxLag; ++lag) {
        const qint64 start = qint64(from) + lag;
        if (start < 0 || start + count > qint64(heard.size()))
            continue;
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (int k = 0; k < count; ++k) {
            const double x = said[from + size_t(k)];
            const double y = heard[size_t(start + k)];
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
        const double c = (aa > 0 && bb > 0) ? ab / std::sqrt(aa * bb) : 0.0;
        if (c > best.correlation)
            best = {c, lag};
    }
    return best;
}

inline double rms(const std::vector<float>& x, size_t from, size_t count) {
    return testsignals::rms(x.data() + from, int(std::min(count, x.size() - from)));
}

} // namespace sound
} // namespace amarel::e2e

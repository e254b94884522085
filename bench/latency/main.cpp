// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Mouth-to-ear latency and talk access time of walkie talk between two app models through
// amarel-relay on loopback, with sound hardware running in real time.
#include "BenchSide.h"
#include "PacedAudioDevice.h"
#include "RealRig.h"
#include "audio/QtAudioDevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numbers>

using namespace amarel;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int rate = 48000;
constexpr qint64 periodNs = 10'000'000;
constexpr double sampleNs = 1e9 / rate;
// A click: 10 ms of 1 kHz under a Hann window, loud enough to stand far above the cues.
constexpr int clickLength = 480;
constexpr float clickAmplitude = 0.9f;
// Cues peak at 0.18: only what was said crosses this on the partner's speaker (the voice
// processing leaves the clicks at 0.23 to 0.9).
constexpr float heardLevel = 0.2f;
constexpr float cueLevel = 0.02f;

qint64 nsOf(SteadyClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}
qint64 nowNs() {
    return nsOf(SteadyClock::now());
}

// What the two device threads and the main thread share while measuring. Times are steady
// clock nanoseconds; 0 means "not yet".
struct Probe {
    std::atomic<qint64> clickArmedAt{0};
    std::atomic<qint64> clickSaidAt{0};
    std::atomic<qint64> clickHeardAt{0};
    std::atomic<qint64> pressedAt{0};
    std::atomic<qint64> cueHeardAt{0};
    // Loudest sample the listener played since the last click was said.
    std::atomic<float> peak{0.0f};
    // Microphone thread only.
    int clickAt = clickLength;
};

// The microphone of the talking side: silence, and a click from the armed moment on.
void hear(Probe& probe, float* samples, int count, SteadyClock::time_point due) {
    // The samples of this period were heard during the 10 ms before it is delivered.
    const qint64 first = nsOf(due) - periodNs;
    int j = 0;
    const qint64 armed = probe.clickArmedAt.load();
    if (probe.clickAt >= clickLength && armed != 0 && nsOf(due) > armed) {
        j = std::clamp(int(double(armed - first) / sampleNs), 0, count - 1);
        probe.clickAt = 0;
        probe.clickArmedAt = 0;
        probe.clickSaidAt = first + qint64(j * sampleNs);
    }
    for (; j < count && probe.clickAt < clickLength; ++j, ++probe.clickAt) {
        const double window =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * probe.clickAt / (clickLength - 1));
        samples[j] += float(clickAmplitude * window *
                            std::sin(2.0 * std::numbers::pi * 1000.0 * probe.clickAt / rate));
    }
}

// The speaker of the listening side: when the click and the first cue come out.
void play(Probe& probe, const float* samples, int count, SteadyClock::time_point due) {
    // These samples play during the period after this one.
    const qint64 first = nsOf(due) + periodNs;
    const bool wantClick = probe.clickSaidAt.load() != 0 && probe.clickHeardAt.load() == 0;
    const bool wantCue = probe.pressedAt.load() != 0 && probe.cueHeardAt.load() == 0;
    for (int j = 0; (wantClick || wantCue) && j < count; ++j) {
        const float level = std::abs(samples[j]);
        if (wantClick && level > probe.peak.load())
            probe.peak = level;
        const qint64 at = first + qint64(j * sampleNs);
        if (wantCue && level > cueLevel && probe.cueHeardAt.load() == 0)
            probe.cueHeardAt = at;
        if (wantClick && level > heardLevel) {
            probe.clickHeardAt = at;
            return;
        }
    }
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(500);
    }
    return true;
}

void pause(int ms) {
    waitUntil([] { return false; }, ms);
}

struct Figures {
    QList<double> ms;
    int lost = 0;
    double percentile(double p) const {
        if (ms.isEmpty())
            return qQNaN();
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        // Nearest rank.
        const qsizetype rank = qsizetype(std::ceil(p * double(sorted.size())));
        return sorted[std::clamp<qsizetype>(rank - 1, 0, sorted.size() - 1)];
    }
    QString line() const {
        return QStringLiteral("p50 %1 ms  p95 %2 ms  (n=%3%4)")
            .arg(percentile(0.5), 0, 'f', 1)
            .arg(percentile(0.95), 0, 'f', 1)
            .arg(ms.size())
            .arg(lost ? QStringLiteral(", %1 lost").arg(lost) : QString());
    }
};

void printResults(const Figures& mouthToEar, const Figures& access) {
    std::printf("mouth-to-ear (walkie talk, click in to click out): %s; goal <= 200 ms\n",
                qPrintable(mouthToEar.line()));
    std::printf("talk access (press to the partner's first sample of what was said at the "
                "press): %s; goal <= 250 ms\n",
                qPrintable(access.line()));
}

// The window stops being the active one (on a desktop the background: the microphone is let
// go) and becomes it again: the press that follows is the first after activation.
void leaveWindow(AppModel& model, bool afterActivation) {
    if (afterActivation)
        model.scenePhaseChanged(ScenePhase::background);
}
void activateWindow(AppModel& model, bool afterActivation) {
    if (afterActivation)
        model.scenePhaseChanged(ScenePhase::active);
}

class Relay {
public:
    ~Relay() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
    }
    QString start(const QString& program, const QString& dbPath) {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, {QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("--port"), QStringLiteral("0"),
                                  QStringLiteral("--db"), dbPath});
        if (!m_process.waitForStarted(10000))
            return {};
        static const QRegularExpression listening(QStringLiteral("listening on (ws://\\S+)"));
        QByteArray output;
        QString url;
        waitUntil(
            [&] {
                output += m_process.readAll();
                const auto match = listening.match(QString::fromUtf8(output));
                if (match.hasMatch())
                    url = match.captured(1);
                return match.hasMatch() || m_process.state() == QProcess::NotRunning;
            },
            10000);
        return url;
    }

private:
    QProcess m_process;
};

// Mouth to ear on the sound server's devices: each click is recorded twice by the listener,
// as it is said and as Bo plays it, so the difference is exact whatever the buffering.
int measureOnRealDevices(const QTemporaryDir& dir, const QString& url, int trials, bool processing,
                         bool afterActivation, bool verbose) {
    RealRig rig;
    if (const auto error = rig.prepare()) {
        std::fprintf(stderr, "latency_bench: %s\n", qPrintable(*error));
        return 1;
    }
    BenchSide a(dir.filePath(QStringLiteral("a")), QStringLiteral("Ada"), url,
                std::make_unique<QtAudioDevice>(Clock::system()), processing);
    BenchSide b(dir.filePath(QStringLiteral("b")), QStringLiteral("Bo"), url,
                std::make_unique<QtAudioDevice>(Clock::system()), processing);
    const QString code = Pairing::generateCode();
    a.pair(code, QStringLiteral("a"));
    if (!waitUntil([&] { return a.model->pairing().link() == LinkState::Waiting; }, 10000)) {
        std::fprintf(stderr, "latency_bench: Ada did not connect\n");
        return 1;
    }
    pause(1000);
    const QSet<int> before = RealRig::sinkInputs();
    b.pair(code, QStringLiteral("b"));
    if (!waitUntil(
            [&] {
                return a.model->pairing().partnerReachable() &&
                       b.model->pairing().partnerReachable();
            },
            10000)) {
        std::fprintf(stderr, "latency_bench: the two models did not connect\n");
        return 1;
    }
    pause(1000);
    if (rig.moveNewStreams(before) != 1) {
        std::fprintf(stderr, "latency_bench: cannot tell Bo's speaker stream from the others\n");
        return 1;
    }
    std::printf("latency_bench: %d trials; two models through amarel-relay on loopback; the sound "
                "server's devices (Qt Multimedia); voice processing %s%s\n",
                trials, processing ? "on" : "off",
                afterActivation ? "; each press the first after the window is activated" : "");
    std::fflush(stdout);

    // Each trial is one press with a click sent off at the press (access time) and another
    // half a second into the talk (mouth to ear). Playback runs gap-free from the partner's
    // first sample on, so a click that reaches the microphone some time after the press is
    // heard that much after the press's own sample: said-to-heard is the access time.
    Figures access;
    Figures mouthToEar;
    const auto click = [&](Figures& figures) {
        rig.events.clear();
        rig.click();
        if (waitUntil([&] { return rig.events.size() >= 2; }, 2000))
            figures.ms.append(double(rig.events[1] - rig.events[0]) * 1000.0 / rate);
        else
            ++figures.lost;
        return rig.events.size() >= 2 ? figures.ms.last() : -1.0;
    };
    auto* random = QRandomGenerator::global();
    for (int k = 0; k < trials; ++k) {
        leaveWindow(*a.model, afterActivation);
        pause(1000 + int(random->bounded(200)));
        activateWindow(*a.model, afterActivation);
        a.model->talk().pttPress();
        const double accessMs = click(access);
        pause(500 + int(random->bounded(100)));
        const double later = click(mouthToEar);
        if (verbose)
            std::printf("press %d: access %.1f ms, mouth to ear %.1f ms (%d sounds heard, peak "
                        "%.3f, %lld samples recorded)\n",
                        k, accessMs, later, int(rig.events.size()), rig.peak, rig.recorded());
        pause(200);
        a.model->talk().pttRelease();
    }
    printResults(mouthToEar, access);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // The tool prints only its figures.
    QLoggingCategory::setFilterRules(QStringLiteral("amarel.*.debug=false\namarel.*.info=false"));
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "Mouth-to-ear latency and talk access time of walkie talk through amarel-relay."));
    args.addHelpOption();
    args.addOptions({
        {QStringLiteral("trials"), QStringLiteral("Trials of each measurement (default 30)."),
         QStringLiteral("n"), QStringLiteral("30")},
        {QStringLiteral("relay"), QStringLiteral("amarel-relay executable."),
         QStringLiteral("path"), QStringLiteral(AMAREL_RELAY_PATH)},
        {QStringLiteral("verbose"), QStringLiteral("Print every trial.")},
        {QStringLiteral("no-processing"),
         QStringLiteral("Leave out the voice processing (echo canceller, noise suppression).")},
        {QStringLiteral("real"),
         QStringLiteral("Measure mouth to ear on the sound server's real devices instead (run "
                        "under scripts/with-pulse.sh).")},
        {QStringLiteral("after-activation"),
         QStringLiteral("Before each press the talker's window is left for a second, so the "
                        "microphone is let go, and made active again at the press: the first "
                        "press after activation.")},
    });
    args.process(app);
    const int trials = std::max(1, args.value(QStringLiteral("trials")).toInt());
    const bool processing = !args.isSet(QStringLiteral("no-processing"));
    const bool verbose = args.isSet(QStringLiteral("verbose"));
    const bool afterActivation = args.isSet(QStringLiteral("after-activation"));

    QTemporaryDir dir;
    Relay relay;
    const QString url =
        relay.start(args.value(QStringLiteral("relay")), dir.filePath(QStringLiteral("relay.db")));
    if (url.isEmpty()) {
        std::fprintf(stderr, "latency_bench: amarel-relay did not start\n");
        return 1;
    }

    if (args.isSet(QStringLiteral("real")))
        return measureOnRealDevices(dir, url, trials, processing, afterActivation, verbose);

    Probe probe;
    auto micA = std::make_unique<PacedAudioDevice>();
    micA->microphone = [&probe](float* s, int n, SteadyClock::time_point due) {
        hear(probe, s, n, due);
    };
    auto earB = std::make_unique<PacedAudioDevice>();
    earB->speaker = [&probe](const float* s, int n, SteadyClock::time_point due) {
        play(probe, s, n, due);
    };
    BenchSide a(dir.filePath(QStringLiteral("a")), QStringLiteral("Ada"), url, std::move(micA),
                processing);
    BenchSide b(dir.filePath(QStringLiteral("b")), QStringLiteral("Bo"), url, std::move(earB),
                processing);
    const QString code = Pairing::generateCode();
    a.pair(code, QStringLiteral("a"));
    b.pair(code, QStringLiteral("b"));
    if (!waitUntil(
            [&] {
                return a.model->pairing().partnerReachable() &&
                       b.model->pairing().partnerReachable();
            },
            10000)) {
        std::fprintf(stderr, "latency_bench: the two models did not connect\n");
        return 1;
    }
    pause(500);

    auto* random = QRandomGenerator::global();
    std::printf("latency_bench: %d trials each; two models through amarel-relay on loopback; "
                "virtual sound hardware in real time (10 ms periods: one period of input and one "
                "of output buffering); voice processing %s%s\n",
                trials, processing ? "on" : "off",
                afterActivation ? "; each press the first after the window is activated" : "");
    std::fflush(stdout);

    // Each trial is one press: a click said at the very moment of the press (access time),
    // another half a second into the talk (mouth to ear), then the release.
    Figures access;
    Figures mouthToEar;
    Figures cue;
    const auto click = [&](qint64 at) {
        probe.clickSaidAt = 0;
        probe.clickHeardAt = 0;
        probe.peak = 0.0f;
        probe.clickArmedAt = at;
        if (!waitUntil([&] { return probe.clickHeardAt.load() != 0; }, 2000)) {
            if (verbose)
                std::printf("  a click was not heard: its loudest trace was %.3f\n",
                            double(probe.peak.load()));
            return -1.0;
        }
        return double(probe.clickHeardAt - probe.clickSaidAt) / 1e6;
    };
    for (int k = 0; k < trials; ++k) {
        leaveWindow(*a.model, afterActivation);
        pause(1000 + int(random->bounded(200)));
        activateWindow(*a.model, afterActivation);
        probe.cueHeardAt = 0;
        const qint64 pressed = nowNs();
        probe.pressedAt = pressed;
        a.model->talk().pttPress();
        // The click is said from the press on; its time in is the press.
        const double accessMs =
            click(pressed) >= 0 ? double(probe.clickHeardAt - pressed) / 1e6 : -1.0;
        if (accessMs >= 0)
            access.ms.append(accessMs);
        else
            ++access.lost;
        if (probe.cueHeardAt != 0)
            cue.ms.append(double(probe.cueHeardAt - pressed) / 1e6);
        pause(300 + int(random->bounded(200)));
        const double later = click(nowNs() + qint64(random->bounded(10'000'000)));
        if (later >= 0)
            mouthToEar.ms.append(later);
        else
            ++mouthToEar.lost;
        if (verbose)
            std::printf("press %d: access %.1f ms, mouth to ear %.1f ms, cue %.1f ms\n", k,
                        accessMs, later,
                        probe.cueHeardAt ? double(probe.cueHeardAt - pressed) / 1e6 : -1.0);
        pause(200);
        probe.pressedAt = 0;
        a.model->talk().pttRelease();
    }

    printResults(mouthToEar, access);
    std::printf("  partner's up-cue after the press: %s\n", qPrintable(cue.line()));
    return 0;
}

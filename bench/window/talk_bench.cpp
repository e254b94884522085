// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The talk screen in a real window, Ada and Bo through amarel-relay on loopback:
//  1. press-to-transmit: from the synthetic touch on the talk button to the first live frame
//     handed to the relay client, p50/p95 over 50 presses, against calling pttPress() directly
//     (goal: the screen adds <= 1 ms);
//  2. frame time while talking (Ada latched, pulse ring running; Bo talking, partner ring
//     following his level): every frame's render time for 5 s (goal: none over 16 ms);
//  3. idle on the walkie screen: CPU time and frames rendered over 10 s.
// Run under a display with the software renderer (bench/window/bench_talk.sh).
#include "audio/testing/VirtualAudioDevice.h"
#include "bench/latency/BenchSide.h"
#include "core/Localized.h"
#include "shared/theme/Theme.h"
#include "tests/audio/AudioTestSignals.h"
#include "tests/core/RelayProcess.h"
#include "ui/present/Present.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

// Links the statically built QML modules so that Amarel.Screens and its dependencies resolve when
// the inline component is created.
Q_IMPORT_QML_PLUGIN(Amarel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_PresentPlugin)
Q_IMPORT_QML_PLUGIN(Amarel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_ScreensPlugin)

using namespace amarel;

namespace {

// One party of the pair. The device pointer is kept after its unique_ptr moves into BenchSide, so
// the benchmark can feed the microphone and pull the speaker while the BenchSide lives.
struct Side {
    Side(const QString& dir, const QString& name, const QString& server) {
        auto dev = std::make_unique<VirtualAudioDevice>();
        device = dev.get();
        side = std::make_unique<BenchSide>(dir, name, server, std::move(dev), false);
    }
    AppModel& model() { return *side->model; }
    VirtualAudioDevice* device;
    std::unique_ptr<BenchSide> side;
};

// Takes the nearest rank on indices 0 to n−1. With 50 presses, p 0.95 gives 0.95 × 49 + 0.5 =
// 47.05, so index 47, and p 0.5 gives index 25. An empty vector yields 0.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[size_t(p * double(v.size() - 1) + 0.5)];
}

// User plus system CPU time of this whole process, which includes both sides, the relay clients
// and rendering.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Keeps timers, bus traffic and rendering running for ms milliseconds, handling events in slices
// of up to 5 ms.
void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv) {
    // The graphics API has to be chosen before the application and any window exist.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    installTranslations();
    Theme::installFonts();

    RelayProcess relay;
    if (!relay.start()) {
        std::fprintf(stderr, "talk_bench: the relay did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    // Both sides live in this process, each in its own data directory, and use the same relay URL.
    Side ada(dir.filePath("a"), "Ada", relay.url().toString());
    Side bo(dir.filePath("b"), "Bo", relay.url().toString());
    // Both sides pair with one shared code under roles "a" and "b". The wait then requires both
    // links to be connected and Ada to know her partner's name, for up to 10 s.
    const QString code = Pairing::generateCode();
    ada.side->pair(code, "a");
    bo.side->pair(code, "b");
    if (!QTest::qWaitFor(
            [&] {
                return ada.model().pairing().link() == LinkState::Connected &&
                       bo.model().pairing().link() == LinkState::Connected &&
                       !ada.model().pairing().partner().name.isEmpty();
            },
            10000)) {
        std::fprintf(stderr, "talk_bench: no link\n");
        return 1;
    }

    // Frames handed to Ada's relay client: the model moves each one to the main thread and
    // sends it there; this mark runs right after on the same queue.
    QElapsedTimer clock;
    clock.start();
    qint64 lastFrameNs = 0;
    {
        // Wraps Ada's frame callback: the original sender runs first. A queued call then stamps
        // the time, so the stamp lands after the send on the main thread's queue.
        auto send = std::move(ada.side->audio.onFrame);
        ada.side->audio.onFrame = [&, send](QByteArray frame) {
            if (send)
                send(std::move(frame));
            QMetaObject::invokeMethod(
                &app, [&] { lastFrameNs = clock.nsecsElapsed(); }, Qt::QueuedConnection);
        };
    }

    Present present(ada.model(), Present::Services{.clock = Clock::system(),
                                                   .bundle = ada.side->bundle,
                                                   .signing = nullptr,
                                                   .languageSettingsCommand = {},
                                                   .chooseSystemMicMode = {}});
    // The QML singletons read these instances, so they are set before the component is created and
    // cleared only after the window is destroyed.
    AppModel::setQmlInstance(&ada.model());
    Present::setQmlInstance(&present);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // A 390 × 844 window holding the root view. The qrc URL gives the component a base for
    // resolving its imports.
    component.setData("import QtQuick\nimport Amarel.Screens\n"
                      "Window { width: 390; height: 844; visible: true\n"
                      " RootView { anchors.fill: parent } }\n",
                      QUrl(QStringLiteral("qrc:/bench/Window.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window || !QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "talk_bench: no window: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    // The button is found by its objectName. Its centre is mapped to scene coordinates, the point
    // where synthetic touches land.
    auto* button = window->findChild<QQuickItem*>(QStringLiteral("talkButton"));
    if (!button) {
        std::fprintf(stderr, "talk_bench: no talk button\n");
        return 1;
    }
    const QPoint centre =
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
    spin(500);

    // One live frame's worth of microphone (3 packets of 20 ms).
    const std::vector<float> voice = testsignals::speechLike(3 * 960);
    // Runs 50 trials. Each clears the stamp, notes t0, presses either by touch or by calling
    // pttPress(), feeds one frame of voice, and handles events until the stamp is set or 2 s pass.
    // Release and 60 ms of idle separate trials.
    auto pressToFrame = [&](bool onScreen) {
        std::vector<double> ms;
        for (int k = 0; k < 50; ++k) {
            lastFrameNs = 0;
            const qint64 t0 = clock.nsecsElapsed();
            if (onScreen)
                QTest::touchEvent(window.get(), touch.get()).press(0, centre);
            else
                ada.model().talk().pttPress();
            ada.device->feedMicrophone(voice);
            while (lastFrameNs == 0 && clock.nsecsElapsed() - t0 < 2'000'000'000)
                QCoreApplication::processEvents();
            ms.push_back(double(lastFrameNs - t0) / 1e6);
            if (onScreen)
                QTest::touchEvent(window.get(), touch.get()).release(0, centre);
            else
                ada.model().talk().pttRelease();
            spin(60);
        }
        return ms;
    };
    // Both runs use the same path after the press, so the difference between their percentiles is
    // the delay the screen adds.
    const auto direct = pressToFrame(false);
    const auto screen = pressToFrame(true);
    std::printf("press to first frame at the relay client, 50 presses (ms):\n");
    std::printf("  pttPress() directly : p50 %.3f  p95 %.3f\n", percentile(direct, 0.5),
                percentile(direct, 0.95));
    std::printf("  touch on the screen : p50 %.3f  p95 %.3f\n", percentile(screen, 0.5),
                percentile(screen, 0.95));
    std::printf("  added by the screen : p50 %.3f  p95 %.3f\n",
                percentile(screen, 0.5) - percentile(direct, 0.5),
                percentile(screen, 0.95) - percentile(direct, 0.95));

    // Both devices in real time, 10 ms periods; Bo talks, Ada is latched.
    const std::vector<float> speech = testsignals::speechLike(48000 * 20);
    size_t at = 0;
    bool feeding = false;
    QTimer periods;
    periods.setTimerType(Qt::PreciseTimer);
    QObject::connect(&periods, &QTimer::timeout, [&] {
        if (feeding) {
            ada.device->feedMicrophone(
                std::vector<float>(speech.begin() + long(at), speech.begin() + long(at) + 480));
            bo.device->feedMicrophone(
                std::vector<float>(speech.begin() + long(at), speech.begin() + long(at) + 480));
            at = (at + 480) % (speech.size() - 480);
        }
        // Speakers are pulled on every tick, even when nothing is fed, so both devices stay
        // clocked in real time.
        ada.device->pullSpeaker(480);
        bo.device->pullSpeaker(480);
    });
    periods.start(10);

    std::vector<double> frames;
    qint64 frameStart = 0;
    // A frame's time runs from beforeSynchronizing to afterRendering of the same frame. Both
    // handlers are direct connections, so they run in the thread that emits the signals.
    QObject::connect(
        window.get(), &QQuickWindow::beforeSynchronizing, window.get(),
        [&] { frameStart = clock.nsecsElapsed(); }, Qt::DirectConnection);
    QObject::connect(
        window.get(), &QQuickWindow::afterRendering, window.get(),
        [&] { frames.push_back(double(clock.nsecsElapsed() - frameStart) / 1e6); },
        Qt::DirectConnection);

    // Both sides latch talking. The first second is discarded as warm-up, then 5 s of frames are
    // measured.
    feeding = true;
    ada.model().talk().toggleLock();
    bo.model().talk().toggleLock();
    spin(1000);
    frames.clear();
    spin(5000);
    // Reports whether Ada was still latched and Bo still seen talking, that is, whether both rings
    // were really animating.
    const bool ringsShown = ada.model().talk().locked() && ada.model().pairing().partner().talking;
    std::printf("frame time while talking, pulse and partner rings animating, 5 s (ms):\n");
    std::printf("  frames %zu  p50 %.2f  p95 %.2f  max %.2f  over 16 ms: %ld  (rings shown: %s)\n",
                frames.size(), percentile(frames, 0.5), percentile(frames, 0.95),
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()),
                long(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16; })),
                ringsShown ? "yes" : "no");
    // Toggling the lock again releases both sides before the idle phase.
    ada.model().talk().toggleLock();
    bo.model().talk().toggleLock();
    feeding = false;

    // Two seconds settle the screen after talking. The same frame handlers then count frames
    // rendered during the 10 s idle window.
    spin(2000);
    frames.clear();
    const double cpu0 = cpuSeconds();
    spin(10000);
    const double cpu = cpuSeconds() - cpu0;
    // Percentage of a core is CPU seconds ÷ 10 s × 100; for example, 0.5 s gives 5 %.
    std::printf("idle on the walkie screen, 10 s (both sides in this process, audio devices\n"
                "clocked every 10 ms): CPU %.1f %% of a core, frames rendered %zu\n",
                cpu / 10.0 * 100.0, frames.size());
    periods.stop();
    // The window is destroyed first, and only then are the QML singleton instances cleared.
    window.reset();
    AppModel::setQmlInstance(nullptr);
    Present::setQmlInstance(nullptr);
    return 0;
}

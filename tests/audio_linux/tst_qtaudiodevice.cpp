// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/QtAudioDevice.h"
#include "tests/audio_linux/PulseControl.h"
#include "tests/audio_linux/TestSignals.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <pulse/def.h>

using namespace amarel;
using namespace amarel::testing;

// Expands to a bare if statement, so it is used like a statement ending in a semicolon; QSKIP
// returns from the calling test function, which ends every test that needs the private sound
// server before it touches any device.
#define REQUIRE_PULSE()                                                                            \
    if (!PulseControl::available())                                                                \
    QSKIP("needs the private sound server of scripts/with-pulse.sh")

namespace {

// Upper bound in milliseconds for each QTRY wait on the sound server or the audio streams.
constexpr int Timeout = 15000;

// Records the microphone and plays `signal` once, `signalAt` samples into the output.
struct Loop {
    // Declared before the device, so that the device (and its callbacks) goes first.
    explicit Loop(std::vector<float> signal = {}, int signalAt = 0)
        : signal(std::move(signal))
        , signalAt(signalAt) {}

    // Both callbacks capture `this`, so the Loop must outlive the device's streams; in every test
    // below the Loop is declared first and therefore destroyed last.
    void attach(AudioDevice& device) {
        device.onCapture = [this](const float* samples, int count) {
            // Copies only what still fits into the fixed buffer but always advances the counter by
            // the full count. For example, with 100 free slots and a 480-sample block, 100 are
            // copied and capturedFrames grows by 480; once the buffer is full, n clamps to 0 and
            // nothing more is written.
            const int at = capturedFrames.load();
            const int n = std::clamp(int(captured.size()) - at, 0, count);
            std::copy_n(samples, n, captured.begin() + at);
            // The counter may run past captured.size(), so tests can keep waiting on it for
            // progress after the buffer is full.
            capturedFrames.store(at + count);
            // Counts callback invocations rather than samples; the tests use it to prove that no
            // capture happens after stop() or in output-only mode.
            captureCalls.fetch_add(1);
        };
        device.onRender = [this](float* samples, int count) {
            // Places the signal at absolute output position signalAt: sample i of this block lies
            // at k = at + i - signalAt in the signal. With signalAt 1000, at 990 and count 480,
            // the first 10 samples are left untouched and signal[0] goes to samples[10].
            const qint64 at = renderedFrames.load();
            for (int i = 0; i < count; ++i) {
                const qint64 k = at + i - this->signalAt;
                // Samples outside the signal window are not written, so they keep whatever the
                // device put in the buffer.
                if (k >= 0 && k < qint64(this->signal.size()))
                    samples[i] = this->signal[k];
            }
            renderedFrames.store(at + count);
        };
    }
    // Number of valid samples in captured: the counter, capped at the buffer length because the
    // counter can grow past it.
    int captured_() const { return std::min(capturedFrames.load(), int(captured.size())); }

    std::vector<float> signal;
    int signalAt;
    // Fixed 4 s of capture space, allocated up front so the capture callback never resizes it.
    std::vector<float> captured = std::vector<float>(4 * Rate);
    std::atomic<int> capturedFrames{0};
    std::atomic<int> captureCalls{0};
    // 64-bit so the absolute render position used in the signal window arithmetic cannot overflow
    // on long runs.
    std::atomic<qint64> renderedFrames{0};
};

// The callback captures `this` and only increments count; the tests read count through QTRY macros
// to wait for the device's notifications.
struct Counter {
    int count = 0;
    std::function<void()> callback() {
        return [this] { ++count; };
    }
};

// Checks Qt's current input list by id; used inside QTRY waits until Qt has noticed a source that
// pactl added or removed.
bool hasInput(const QByteArray& id) {
    const auto inputs = QMediaDevices::audioInputs();
    return std::any_of(inputs.begin(), inputs.end(),
                       [&](const QAudioDevice& d) { return d.id() == id; });
}

// Same check on the output list, for sinks.
bool hasOutput(const QByteArray& id) {
    const auto outputs = QMediaDevices::audioOutputs();
    return std::any_of(outputs.begin(), outputs.end(),
                       [&](const QAudioDevice& d) { return d.id() == id; });
}

} // namespace

class TestQtAudioDevice : public QObject {
    Q_OBJECT

private slots:
    // By the table, a typed headphone, headset, hands-free, Bluetooth or USB port counts as
    // headphones. A speaker port counts only on a Bluetooth bus, and an untyped port counts
    // through a USB bus, a "headphones" port name or a headset form factor. HDMI and an all-empty
    // null sink do not count.
    void headphoneRoute_data() {
        QTest::addColumn<int>("portType");
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<QByteArray>("bus");
        QTest::addColumn<QByteArray>("formFactor");
        QTest::addColumn<bool>("headphones");
        QTest::newRow("speaker") << int(PA_DEVICE_PORT_TYPE_SPEAKER)
                                 << QByteArray("analog-output-speaker") << QByteArray("pci")
                                 << QByteArray("internal") << false;
        QTest::newRow("headphones port")
            << int(PA_DEVICE_PORT_TYPE_HEADPHONES) << QByteArray("analog-output-headphones")
            << QByteArray("pci") << QByteArray("internal") << true;
        QTest::newRow("headset port")
            << int(PA_DEVICE_PORT_TYPE_HEADSET) << QByteArray("headset-output") << QByteArray()
            << QByteArray() << true;
        QTest::newRow("hands-free port")
            << int(PA_DEVICE_PORT_TYPE_HANDSFREE) << QByteArray("handsfree") << QByteArray()
            << QByteArray() << true;
        QTest::newRow("bluetooth port") << int(PA_DEVICE_PORT_TYPE_BLUETOOTH) << QByteArray("a2dp")
                                        << QByteArray() << QByteArray() << true;
        QTest::newRow("usb port") << int(PA_DEVICE_PORT_TYPE_USB) << QByteArray("usb-out")
                                  << QByteArray() << QByteArray() << true;
        QTest::newRow("bluetooth speaker")
            << int(PA_DEVICE_PORT_TYPE_SPEAKER) << QByteArray("speaker-output")
            << QByteArray("bluetooth") << QByteArray("portable") << true;
        QTest::newRow("usb device, untyped port")
            << int(PA_DEVICE_PORT_TYPE_UNKNOWN) << QByteArray("analog-output") << QByteArray("usb")
            << QByteArray() << true;
        QTest::newRow("untyped headphones port")
            << int(PA_DEVICE_PORT_TYPE_UNKNOWN) << QByteArray("analog-output-headphones")
            << QByteArray("pci") << QByteArray() << true;
        QTest::newRow("hdmi") << int(PA_DEVICE_PORT_TYPE_HDMI) << QByteArray("hdmi-output-0")
                              << QByteArray("pci") << QByteArray() << false;
        QTest::newRow("null sink") << int(PA_DEVICE_PORT_TYPE_UNKNOWN) << QByteArray()
                                   << QByteArray() << QByteArray() << false;
        QTest::newRow("headset form factor") << int(PA_DEVICE_PORT_TYPE_UNKNOWN) << QByteArray()
                                             << QByteArray() << QByteArray("headset") << true;
    }

    void headphoneRoute() {
        QFETCH(int, portType);
        QFETCH(QByteArray, port);
        QFETCH(QByteArray, bus);
        QFETCH(QByteArray, formFactor);
        QFETCH(bool, headphones);
        // The sink name is fixed and not varied, so each row's result depends only on port, port
        // type, bus and form factor.
        QtAudioDevice::OutputRoute route;
        route.sink = "sink";
        route.port = port;
        route.portType = portType;
        route.bus = bus;
        route.formFactor = formFactor;
        QCOMPARE(QtAudioDevice::isHeadphoneRoute(route), headphones);
    }

    // Name-based fallback: Bluetooth device ids, USB headsets and the word "Headphones" are
    // expected to match, while built-in and null outputs are not.
    void headphonesFromName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("headphones");
        QTest::newRow("built-in") << "Built-in Audio Analog Stereo" << false;
        QTest::newRow("null") << "Null Output" << false;
        QTest::newRow("bluez id") << "bluez_sink.00_11_22_33_44_55.a2dp_sink" << true;
        QTest::newRow("usb headset") << "Jabra USB Headset" << true;
        QTest::newRow("headphones") << "Headphones" << true;
    }

    void headphonesFromName() {
        QFETCH(QString, text);
        QFETCH(bool, headphones);
        QCOMPARE(QtAudioDevice::looksLikeHeadphones(text), headphones);
    }

    // Duplex start on the private server: both streams run on the null sink and its monitor, and
    // the granted buffer stays within the requested size.
    void startsDuplexWithSmallBuffers() {
        REQUIRE_PULSE();
        Loop loop;
        QtAudioDevice device;
        loop.attach(device);
        QVERIFY(!device.isRunning());
        QCOMPARE(device.start(true), std::nullopt);
        QVERIFY(device.isRunning());
        const AudioDevice::Info info = device.info();
        QCOMPARE(info.outputName, QStringLiteral("Null Output"));
        QVERIFY(info.inputName.contains(QStringLiteral("Null Output")));
        // What the server grants for our 20 ms request: at most that, at least a few ms.
        qInfo("granted output buffer: %d frames (%.1f ms)", info.bufferFrames,
              info.bufferFrames * 1000.0 / Rate);
        // Rate / 500 is 2 ms of frames and Rate / 50 is the 20 ms requested.
        QVERIFY(info.bufferFrames >= Rate / 500 && info.bufferFrames <= Rate / 50);
        QVERIFY(!info.headphones);
        QTRY_VERIFY_WITH_TIMEOUT(loop.capturedFrames.load() > Rate / 4, Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(loop.renderedFrames.load() > Rate / 4, Timeout);
        device.stop();
        QVERIFY(!device.isRunning());
        // processEvents lets any queued work run; an unchanged call count then shows that stop()
        // really ended the capture callbacks.
        const int calls = loop.captureCalls.load();
        QCoreApplication::processEvents();
        QCOMPARE(loop.captureCalls.load(), calls);
        device.stop(); // twice is harmless
    }

    // What onRender writes is what plays: through the null sink's monitor it comes back
    // into onCapture as a scaled copy.
    void renderedSweepComesBack() {
        REQUIRE_PULSE();
        // A 50 ms sweep from 500 to 4000 Hz at amplitude 0.5, placed 200 ms (Rate / 5) into the
        // output so that it falls inside the first second of capture.
        const auto probe = sweep(Rate / 20, 500.0, 4000.0, 0.5f);
        // A loaded machine can make a real-time stream skip; one clean pass out of three
        // shows the path, and on a quiet machine the first one is.
        Match match;
        double gain = 0.0;
        // Stops after the first pass that meets all three thresholds, or after three passes; the
        // checks after the loop judge only the last pass.
        for (int attempt = 1; attempt <= 3 && !(match.score > 0.95 && gain > 0.9 && gain < 1.1);
             ++attempt) {
            Loop loop(probe, Rate / 5);
            QtAudioDevice device;
            loop.attach(device);
            QCOMPARE(device.start(true), std::nullopt);
            // Waits for more than 1 s of capture, which leaves the 200 ms lead-in, the sweep and
            // the loop delay well inside the buffer.
            QTRY_VERIFY_WITH_TIMEOUT(loop.capturedFrames.load() > Rate, Timeout);
            device.stop();
            match = findSignal(loop.captured.data(), loop.captured_(), probe);
            // Gain is the RMS of the captured stretch at the match divided by the probe's RMS;
            // std::max keeps a negative offset from indexing before the buffer.
            gain = rms(loop.captured.data() + std::max(match.offset, 0), int(probe.size())) /
                   rms(probe.data(), int(probe.size()));
            qInfo("pass %d: sweep found at capture sample %d, score %.3f, gain %.2f", attempt,
                  match.offset, match.score, gain);
        }
        QVERIFY2(match.score > 0.95, qPrintable(QString::number(match.score)));
        QVERIFY2(gain > 0.9 && gain < 1.1, qPrintable(QString::number(gain)));
    }

    // With start(false) no input stream is opened: the input name stays empty and onCapture is
    // never called, even while rendering runs.
    void outputOnly() {
        REQUIRE_PULSE();
        Loop loop;
        QtAudioDevice device;
        loop.attach(device);
        QCOMPARE(device.start(false), std::nullopt);
        QVERIFY(device.info().inputName.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(loop.renderedFrames.load() > Rate / 4, Timeout);
        device.stop();
        QCOMPARE(loop.captureCalls.load(), 0);
    }

    void restartKeepsWorking() {
        REQUIRE_PULSE();
        Loop loop;
        QtAudioDevice device;
        loop.attach(device);
        QCOMPARE(device.start(false), std::nullopt);
        // A second start on a running device switches it from output-only to duplex without an
        // error.
        QCOMPARE(device.start(true), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(loop.capturedFrames.load() > Rate / 10, Timeout);
        device.stop();
        const int before = loop.capturedFrames.load();
        // After a stop, the same device and callbacks start again and capture resumes from the old
        // counter value.
        QCOMPARE(device.start(true), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(loop.capturedFrames.load() > before + Rate / 10, Timeout);
    }

    // The expected column says whether onConfigurationChange must fire: any change to the default
    // devices or to the output in use must fire it, while an unrelated new sink must not.
    void configurationChange_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("expected");
        QTest::newRow("default output changed") << "output" << true;
        QTest::newRow("output in use removed") << "remove" << true;
        QTest::newRow("default input changed") << "input" << true;
        QTest::newRow("another output appears") << "add" << false;
    }

    void configurationChange() {
        REQUIRE_PULSE();
        QFETCH(QString, change);
        QFETCH(bool, expected);
        const bool isInput = change == "input";
        bool ok = false;
        // The input case adds a second source remapped from the null sink's monitor; every other
        // case adds a second null sink described as "Other".
        const QString module =
            isInput
                ? PulseControl::pactl({"load-module", "module-remap-source",
                                       "master=nullsink.monitor", "source_name=othermic"},
                                      &ok)
                : PulseControl::pactl({"load-module", "module-null-sink", "sink_name=other",
                                       "rate=48000", "sink_properties=device.description=Other"},
                                      &ok);
        QVERIFY(ok);
        // Runs on every exit, including an early return from a failed QVERIFY, so that later tests
        // find nullsink and loopmic as defaults again.
        const auto restore = qScopeGuard([&] {
            PulseControl::pactl({"set-default-sink", "nullsink"});
            PulseControl::pactl({"set-default-source", "loopmic"});
            PulseControl::pactl({"unload-module", module});
        });
        QTRY_VERIFY_WITH_TIMEOUT(isInput ? hasInput("othermic") : hasOutput("other"), Timeout);
        // For "remove", the new sink is made default before the device starts, so the output in
        // use (checked as "Other" below) is the one that gets unloaded.
        if (change == "remove")
            PulseControl::pactl({"set-default-sink", "other"}, &ok);

        QtAudioDevice device;
        Counter changes;
        device.onConfigurationChange = changes.callback();
        QCOMPARE(device.start(true), std::nullopt);
        QCOMPARE(device.info().outputName, change == "remove" ? "Other" : "Null Output");
        if (change == "output") {
            PulseControl::pactl({"set-default-sink", "other"}, &ok);
        } else if (change == "input") {
            PulseControl::pactl({"set-default-source", "othermic"}, &ok);
        } else if (change == "remove") {
            PulseControl::pactl({"unload-module", module}, &ok);
        } else {
            // A second sink beside the default one in use.
            const QString extra = PulseControl::pactl(
                {"load-module", "module-null-sink", "sink_name=extra", "rate=48000"}, &ok);
            QTRY_VERIFY_WITH_TIMEOUT(hasOutput("extra"), Timeout);
            // Removed again at once, so the device list changes twice while the device's own
            // output never does.
            PulseControl::pactl({"unload-module", extra});
        }
        QVERIFY(ok);
        if (expected) {
            QTRY_VERIFY_WITH_TIMEOUT(changes.count > 0, Timeout);
        } else {
            // Qt has seen the device list change (it removed "extra" again); nothing was told.
            QTRY_VERIFY_WITH_TIMEOUT(!hasOutput("extra"), Timeout);
            QCOMPARE(changes.count, 0);
        }
    }

    // The default output switching to a Bluetooth sink is a route change to headphones.
    void routeChange() {
        // A null sink flagged with the Bluetooth bus is enough for the device to classify the
        // route as headphones.
        REQUIRE_PULSE();
        bool ok = false;
        const QString module =
            PulseControl::pactl({"load-module", "module-null-sink", "sink_name=btsink",
                                 "rate=48000", "sink_properties=device.bus=bluetooth"},
                                &ok);
        QVERIFY(ok);
        const auto restore = qScopeGuard([&] {
            PulseControl::pactl({"set-default-sink", "nullsink"});
            PulseControl::pactl({"unload-module", module});
        });
        QtAudioDevice device;
        Counter routes;
        device.onRouteChange = routes.callback();
        QVERIFY(!device.headphonesConnected());
        PulseControl::pactl({"set-default-sink", "btsink"}, &ok);
        QVERIFY(ok);
        // Exactly one notification per default-sink switch: one on switching to the Bluetooth sink
        // and a second on switching back.
        QTRY_COMPARE_WITH_TIMEOUT(routes.count, 1, Timeout);
        QVERIFY(device.headphonesConnected());
        QVERIFY(device.info().headphones);
        PulseControl::pactl({"set-default-sink", "nullsink"}, &ok);
        QTRY_COMPARE_WITH_TIMEOUT(routes.count, 2, Timeout);
        QVERIFY(!device.headphonesConnected());
    }

    // Without any input device, a duplex start fails with a message and leaves the device stopped,
    // while an output-only start still succeeds.
    void noMicrophone() {
        REQUIRE_PULSE();
        QVERIFY(PulseControl::unloadLoopMicrophone());
        // Brings the loop microphone back on every exit, since later tests depend on it.
        const auto restore = qScopeGuard(&PulseControl::reloadLoopMicrophone);
        QTRY_VERIFY_WITH_TIMEOUT(QMediaDevices::audioInputs().isEmpty(), Timeout);
        QtAudioDevice device;
        QCOMPARE(device.start(true), std::optional<QString>("No microphone input available"));
        QVERIFY(!device.isRunning());
        QCOMPARE(device.start(false), std::nullopt);
        QVERIFY(device.isRunning());
    }

    // The sound server goes away and comes back: the device waits, reopens its streams and
    // reports a reset of the media services.
    void soundServerRestart() {
        REQUIRE_PULSE();
        Loop loop;
        QtAudioDevice device;
        loop.attach(device);
        Counter resets;
        device.onMediaServicesReset = resets.callback();
        QCOMPARE(device.start(true), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(loop.capturedFrames.load() > Rate / 10, Timeout);
        QVERIFY(PulseControl::killServer());
        QTRY_VERIFY_WITH_TIMEOUT(!PulseControl::serverAnswers(), Timeout);
        // The device notices the lost server and stops on its own; no reset may be reported while
        // the server is down.
        QTRY_VERIFY_WITH_TIMEOUT(!device.isRunning(), Timeout);
        QCOMPARE(resets.count, 0);
        QVERIFY(PulseControl::startServer());
        // Longer wait than Timeout, because it covers both the server's startup and the device
        // reopening its streams.
        QTRY_COMPARE_WITH_TIMEOUT(resets.count, 1, 20000);
        QVERIFY(device.isRunning());
        const int before = loop.capturedFrames.load();
        // Capture resumes through the same callbacks that were attached before the restart.
        QTRY_VERIFY_WITH_TIMEOUT(loop.capturedFrames.load() > before + Rate / 10, Timeout);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestQtAudioDevice)
#include "tst_qtaudiodevice.moc"

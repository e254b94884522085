// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/AudioSelfTest.h"
#include "tests/audio_linux/PulseControl.h"

#include <QAudioDevice>
#include <QMap>
#include <QMediaDevices>
#include <QScopeGuard>
#include <QTest>

using namespace amarel;
using namespace amarel::testing;

namespace {

// status stays -1 until runAudioSelfTest returns; values maps the text before each line's first ":
// " to everything after it, so a line without one becomes a key with an empty value.
struct Report {
    int status = -1;
    QStringList lines;
    QMap<QString, QString> values;
};

// Matches the device id against the source name, which lets a test wait until the device list
// shows a newly loaded source.
bool hasInput(const QByteArray& id) {
    const auto inputs = QMediaDevices::audioInputs();
    return std::any_of(inputs.begin(), inputs.end(),
                       [&](const QAudioDevice& device) { return device.id() == id; });
}

Report run() {
    Report report;
    QString text;
    QTextStream out(&text);
    report.status = runAudioSelfTest(out);
    // SkipEmptyParts drops blank lines, so the line count and the indices used by the tests depend
    // only on the printed lines.
    report.lines = text.split('\n', Qt::SkipEmptyParts);
    for (const QString& line : report.lines)
        report.values.insert(line.section(": ", 0, 0), line.section(": ", 1));
    return report;
}

} // namespace

class TestAudioSelfTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so each one is skipped separately without the private
    // server.
    void init() {
        if (!PulseControl::available())
            QSKIP("needs the private sound server of scripts/with-pulse.sh");
    }

    // The null sink's monitor is the microphone: the sweep comes back.
    void reportsRoundTrip() {
        const Report report = run();
        QCOMPARE(report.status, 0);
        QCOMPARE(report.lines.size(), 5);
        QCOMPARE(report.lines[0], QStringLiteral("input: Remapped Monitor of Null Output"));
        QCOMPARE(report.lines[1], QStringLiteral("output: Null Output"));
        bool ok = false;
        const int bufferMs = report.values.value("buffer-ms").toInt(&ok);
        QVERIFY(ok);
        QVERIFY2(bufferMs >= 2 && bufferMs <= 20, qPrintable(report.lines[2]));
        const double level = report.values.value("level").toDouble(&ok);
        QVERIFY(ok);
        QVERIFY2(level > 0.005 && level < 0.3, qPrintable(report.lines[3]));
        const int roundTrip = report.values.value("round-trip-ms").toInt(&ok);
        QVERIFY2(ok, qPrintable(report.lines[4]));
        QVERIFY2(roundTrip >= 0 && roundTrip < 250, qPrintable(report.lines[4]));
        qInfo("%s", qPrintable(report.lines.join(" | ")));
    }

    // A microphone that hears another sink: nothing comes back, and it is said so.
    void silentMicrophone() {
        bool ok = false;
        // load-module prints the new module's index, kept here so the guard can unload it.
        const QString sink = PulseControl::pactl(
            {"load-module", "module-null-sink", "sink_name=silent", "rate=48000"}, &ok);
        QVERIFY(ok);
        const QString source = PulseControl::pactl({"load-module", "module-remap-source",
                                                    "master=silent.monitor", "source_name=quietmic",
                                                    "source_properties=device.description=Quiet"},
                                                   &ok);
        QVERIFY(ok);
        // Runs on every way out of the function, failed checks included: it makes loopmic the
        // default again, then unloads the source before the sink it listens to.
        const auto restore = qScopeGuard([&] {
            PulseControl::pactl({"set-default-source", "loopmic"});
            PulseControl::pactl({"unload-module", source});
            PulseControl::pactl({"unload-module", sink});
        });
        PulseControl::pactl({"set-default-source", "quietmic"}, &ok);
        QVERIFY(ok);
        // The device list updates asynchronously, so this polls for up to 15 s before running.
        QTRY_VERIFY_WITH_TIMEOUT(hasInput("quietmic"), 15000);
        const Report report = run();
        QCOMPARE(report.status, 0);
        QCOMPARE(report.values.value("input"), QStringLiteral("Quiet"));
        // Silence still gives status 0; the level is printed with four decimals and the round trip
        // as "none".
        QCOMPARE(report.values.value("level"), QStringLiteral("0.0000"));
        QCOMPARE(report.values.value("round-trip-ms"), QStringLiteral("none"));
    }

    void noMicrophone() {
        QVERIFY(PulseControl::unloadLoopMicrophone());
        const auto restore = qScopeGuard(&PulseControl::reloadLoopMicrophone);
        // Waits for the device list to drop the unloaded source before running; the guard reloads
        // it whatever the outcome.
        QTRY_VERIFY_WITH_TIMEOUT(QMediaDevices::audioInputs().isEmpty(), 15000);
        const Report report = run();
        QCOMPARE(report.status, 1);
        QCOMPARE(report.lines, QStringList{"error: No microphone input available"});
    }
};

QTEST_GUILESS_MAIN(TestAudioSelfTest)
#include "tst_audioselftest.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../core/HeadlessProcess.h"
#include "../core/RelayProcess.h"
#include "audio/WavFile.h"
#include "bench/latency/TalkCheck.h"
#include "core/Localized.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

namespace {

// One `amarel --headless` process (here on file-backed sound hardware).
using Instance = HeadlessProcess;

std::vector<float> readWav(const QString& path) {
    const auto samples = readWavAs48kMono(path);
    return samples ? std::vector<float>(samples->begin(), samples->end()) : std::vector<float>{};
}

// Seconds of audio in a file the speaker writes (16-bit mono at 48 kHz after a 44-byte header).
double writtenSeconds(const QString& path) {
    return std::max<qint64>(0, QFileInfo(path).size() - 44) / 2.0 / 48000.0;
}

// Seconds of voice in what a speaker wrote so far: its 10 ms blocks above a whisper, counted
// as talkcheck::compare counts them.
double heardVoiceSeconds(const QString& path) {
    double seconds = 0.0;
    for (double level : talkcheck::envelope(readWav(path)))
        seconds += level > 0.01 ? 0.01 : 0.0;
    return seconds;
}

// How many `note: ID REST` lines a side printed, for any note id; REST is a pattern.
qsizetype noteLines(Instance& side, const QString& rest) {
    return side.matching(QStringLiteral("^note: [0-9A-F-]{36} ") + rest + QLatin1Char('$')).size();
}

} // namespace

// Two `amarel --headless` instances talking through the real relay on sound hardware made of
// files, driven by their console commands.
class TestE2EDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void talkThroughFiles();
    void replayWhatWasSaid();
    void consoleCommandsAndEvents();

private:
    // Starts a (creator, with a microphone file) and b (listener); both end connected.
    void connectPair(Instance& a, Instance& b, const QString& tag);
    RelayProcess m_relay;
    QTemporaryDir m_dir;
    QString m_said;
};

void TestE2EDemo::initTestCase() {
    installTranslations();
    QVERIFY2(m_relay.start(), m_relay.output().constData());
    m_said = m_dir.filePath(QStringLiteral("said.wav"));
    const auto voice = talkcheck::syllables(30.0);
    WavWriter writer(m_said);
    QVERIFY(writer.open());
    writer.write(voice.data(), int(voice.size()));
    writer.close();
}

void TestE2EDemo::connectPair(Instance& a, Instance& b, const QString& tag) {
    const QString server = m_relay.url().toString();
    a.start({QStringLiteral("--server"), server, QStringLiteral("--name"), QStringLiteral("Ada"),
             QStringLiteral("--create"), QStringLiteral("--mic-file"), m_said,
             QStringLiteral("--speaker-file"), m_dir.filePath(tag + QStringLiteral("-a.wav"))});
    QTRY_VERIFY_WITH_TIMEOUT(!a.last(QStringLiteral("code")).isEmpty(), 20000);
    b.start({QStringLiteral("--server"), server, QStringLiteral("--name"), QStringLiteral("Bo"),
             QStringLiteral("--join"), a.last(QStringLiteral("code")),
             QStringLiteral("--speaker-file"), m_dir.filePath(tag + QStringLiteral("-b.wav"))});
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("link: connected")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("link: connected")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("partner: Ada")), 20000);
}

void TestE2EDemo::talkThroughFiles() {
    Instance a(m_dir.filePath(QStringLiteral("talk-a")));
    Instance b(m_dir.filePath(QStringLiteral("talk-b")));
    connectPair(a, b, QStringLiteral("talk"));
    const QString heardFile = m_dir.filePath(QStringLiteral("talk-b.wav"));
    // The listener has no microphone: it may only listen.
    QVERIFY(b.has(QStringLiteral("toast: ") + localized("toast.micDenied")));

    a.command("press");
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("transmitting: true")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("partner-talking: true")), 20000);
    // Talk until the listener has heard three seconds of voice. Seconds of its speaker's time
    // are not enough: on a busy machine some of them carry no voice.
    QTRY_VERIFY_WITH_TIMEOUT(heardVoiceSeconds(heardFile) > 3.0, 30000);
    a.command("release");
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("transmitting: false")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("partner-talking: false")), 20000);
    const double released = writtenSeconds(heardFile);
    QTRY_VERIFY_WITH_TIMEOUT(writtenSeconds(heardFile) > released + 1.0, 30000);
    b.stop();
    QCOMPARE(a.lines().filter(QStringLiteral("note: ")), QStringList{});

    const auto result = talkcheck::compare(readWav(m_said), readWav(heardFile));
    const QByteArray figures = QByteArray::number(result.heardSeconds) + " s, correlation " +
                               QByteArray::number(result.correlation) + ", in pieces " +
                               QByteArray::number(result.pieceCorrelation) + ", gain " +
                               QByteArray::number(result.gain);
    qInfo("heard %s", figures.constData());
    QVERIFY2(result.heardSeconds > 2.0, figures.constData());
    // Unrelated voices stay near 0.2 here, the codec alone keeps about 0.8.
    QVERIFY2(result.pieceCorrelation > 0.6, figures.constData());
    QVERIFY2(result.gain > 0.5 && result.gain < 2.0, figures.constData());
}

// The listener hears the partner's talk again (sealed on the way: what comes back is what was
// heard), keeps it as a note that is never sent, and live talk ends a replay.
void TestE2EDemo::replayWhatWasSaid() {
    Instance a(m_dir.filePath(QStringLiteral("replay-a")));
    Instance b(m_dir.filePath(QStringLiteral("replay-b")));
    connectPair(a, b, QStringLiteral("replay"));
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("encryption: on")), 20000);
    const QString heardFile = m_dir.filePath(QStringLiteral("replay-b.wav"));

    a.command("press");
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("partner-talking: true")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(heardVoiceSeconds(heardFile) > 3.0, 30000);
    a.command("release");
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("partner-talking: false")), 20000);
    // Offered once the talk is over, with its length.
    QTRY_VERIFY_WITH_TIMEOUT(!b.matching(QStringLiteral("^replay: \\d+\\.\\d s$")).isEmpty(),
                             20000);
    const double heardLive = heardVoiceSeconds(heardFile);

    b.command("replay");
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("replaying: true")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("replaying: false")), 30000);
    // The same voice came out of the speaker a second time.
    const double heardTwice = heardVoiceSeconds(heardFile);
    QVERIFY2(heardTwice > heardLive * 1.7, QByteArray::number(heardLive) + " s live, " +
                                               QByteArray::number(heardTwice) + " s in all");

    // Kept as a note from the partner, marked; it goes nowhere.
    b.command("keep");
    QTRY_COMPARE_WITH_TIMEOUT(noteLines(b, QStringLiteral("received from-partner voice "
                                                          "\\d+\\.\\d s kept")),
                              1, 20000);
    a.command("nudge hug");
    QTRY_VERIFY_WITH_TIMEOUT(
        b.has(QStringLiteral("toast: ") + localized("toast.nudge.hug", QStringLiteral("Ada"))),
        20000);
    QCOMPARE(a.lines().filter(QStringLiteral("note: ")), QStringList{});

    // Live talk wins over a replay.
    b.command("replay");
    QTRY_COMPARE_WITH_TIMEOUT(b.lines().count(QStringLiteral("replaying: true")), 2, 20000);
    a.command("press");
    QTRY_COMPARE_WITH_TIMEOUT(b.lines().count(QStringLiteral("replaying: false")), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(b.lines().count(QStringLiteral("partner-talking: true")), 2, 20000);
    // Ended by the partner's turn (the same event), not by playing out seconds before.
    const QStringList lines = b.lines();
    QVERIFY2(std::abs(lines.lastIndexOf(QStringLiteral("replaying: false")) -
                      lines.lastIndexOf(QStringLiteral("partner-talking: true"))) <= 2,
             qPrintable(lines.join(QLatin1Char('\n'))));
    a.command("release");
    const QString offered = QStringLiteral("^replay: \\d+\\.\\d s$");
    // The new talk is over and offered in turn.
    QTRY_VERIFY_WITH_TIMEOUT(b.matching(offered).size() >= 2 &&
                                 b.last(QStringLiteral("replay")) != QStringLiteral("none"),
                             20000);

    // Unpairing forgets it.
    b.command("unpair");
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("paired: false")), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(b.last(QStringLiteral("replay")), QStringLiteral("none"), 20000);
}

void TestE2EDemo::consoleCommandsAndEvents() {
    Instance a(m_dir.filePath(QStringLiteral("cmd-a")));
    Instance b(m_dir.filePath(QStringLiteral("cmd-b")));
    connectPair(a, b, QStringLiteral("cmd"));
    QVERIFY(a.has(QStringLiteral("mic-mode: wideSpectrum wideSpectrum")));

    // A note keeps its inner spacing; both sides print it as it goes.
    a.command("note   hello   there ");
    QTRY_COMPARE_WITH_TIMEOUT(noteLines(b, QStringLiteral("received from-partner hello   there")),
                              1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(noteLines(a, QStringLiteral("delivered from-me hello   there")), 1,
                              20000);
    QCOMPARE(noteLines(a, QStringLiteral("sending from-me hello   there")), 1);

    a.command("nudge hug");
    QTRY_VERIFY_WITH_TIMEOUT(
        b.has(QStringLiteral("toast: ") + localized("toast.nudge.hug", QStringLiteral("Ada"))),
        20000);
    QVERIFY(a.has(QStringLiteral("toast: ") + localized("toast.nudgeSent")));
    b.command("touch 0.456 0.5 force");
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("incoming-touch: 0.46")), 20000);

    // The wish, then the user's choice in the panel, which the poll picks up.
    a.command("mic-mode voiceIsolation");
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("mic-mode: voiceIsolation wideSpectrum")), 20000);
    a.command("system-mic-mode voiceIsolation");
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("mic-mode: voiceIsolation voiceIsolation")),
                             20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        b.last(QStringLiteral("partner-state")).contains(QStringLiteral("mic-mode=voiceIsolation")),
        20000);

    // Latched talk, and a press that unlatches it.
    a.command("lock");
    QTRY_VERIFY_WITH_TIMEOUT(b.has(QStringLiteral("partner-talking: true")), 20000);
    QCOMPARE(a.last(QStringLiteral("transmitting")), QStringLiteral("true"));
    a.command("press");
    QTRY_COMPARE_WITH_TIMEOUT(a.last(QStringLiteral("transmitting")), QStringLiteral("false"),
                              20000);
    QTRY_COMPARE_WITH_TIMEOUT(b.last(QStringLiteral("partner-talking")), QStringLiteral("false"),
                              20000);

    // The open line of together mode.
    a.command("mode together");
    a.command("open-mic");
    QTRY_COMPARE_WITH_TIMEOUT(a.last(QStringLiteral("transmitting")), QStringLiteral("true"),
                              20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        b.last(QStringLiteral("partner-state")).contains(QStringLiteral("open-mic=true")), 20000);
    a.command("open-mic");
    a.command("mode walkie");
    QTRY_COMPARE_WITH_TIMEOUT(a.last(QStringLiteral("transmitting")), QStringLiteral("false"),
                              20000);

    // The partner leaves: a press records a voice note, sent on release.
    b.stop();
    QTRY_COMPARE_WITH_TIMEOUT(a.lines().count(QStringLiteral("link: waiting")), 2, 20000);
    const QString ownSpeaker = m_dir.filePath(QStringLiteral("cmd-a.wav"));
    a.command("press");
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("recording: true")), 20000);
    const double pressedAt = writtenSeconds(ownSpeaker);
    QTRY_VERIFY_WITH_TIMEOUT(writtenSeconds(ownSpeaker) > pressedAt + 1.0, 30000);
    a.command("release");
    QTRY_VERIFY_WITH_TIMEOUT(a.has(QStringLiteral("recording: false")), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(noteLines(a, QStringLiteral("stored from-me voice \\d+\\.\\d s")), 1,
                              20000);
    QCOMPARE(noteLines(a, QStringLiteral("sending from-me voice \\d+\\.\\d s")), 1);

    // Bad usage is named, and changes nothing.
    a.command("touch 2 0");
    a.command("nudge wave");
    a.command("black maybe");
    a.command("system-mic-mode loud");
    QTRY_COMPARE_WITH_TIMEOUT(a.lines().filter(QStringLiteral("error: usage: ")).size(), 4, 20000);
    a.command("black on");
    a.command("black off");
    a.stop();
    QCOMPARE(a.lines().filter(QStringLiteral("error: ")).size(), 4);
}

QTEST_GUILESS_MAIN(TestE2EDemo)
#include "tst_e2edemo.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What keeps the program from doing its work reaches the person as the model's `problem`,
// and goes away once the cause is gone.
#include "ConnectedModel.h"
#include "ModelFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace amarel;

class TestProblems : public QObject {
    Q_OBJECT
private slots:
    // Once an attempt fails the model says why the relay cannot be reached, instead of
    // "Connecting…" for ever; "Retry now" opens at once; the reason goes once connected.
    void whyTheRelayIsNotReached_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("nothing listens")
            << int(ScriptedRelay::Mode::Refuse) << 0 << "link.unreachable";
        QTest::newRow("role held elsewhere")
            << int(ScriptedRelay::Mode::Answer) << 403 << "link.refused403";
        QTest::newRow("busy") << int(ScriptedRelay::Mode::Answer) << 503 << "link.busy";
        QTest::newRow("not a relay") << int(ScriptedRelay::Mode::Answer) << 404 << "link.notRelay";
    }
    void whyTheRelayIsNotReached() {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QString, says);
        ConnectedModel c;
        QVERIFY(c.relay.setMode(ScriptedRelay::Mode(mode)));
        c.relay.answerStatus = status;
        c.launch();
        QCOMPARE(c.model().pairing().linkProblem(), QString());
        QTRY_VERIFY(!c.model().pairing().linkProblem().isEmpty());
        QVERIFY2(c.model().pairing().linkProblem().contains(says),
                 qPrintable(c.model().pairing().linkProblem()));
        QCOMPARE(c.model().pairing().link(), LinkState::Connecting);

        // Without waiting out the back-off (the clock does not move).
        QVERIFY(c.relay.setMode(ScriptedRelay::Mode::Accept));
        c.model().pairing().retryNow();
        QVERIFY(c.linkBecomes(LinkState::Waiting));
        QCOMPARE(c.model().pairing().linkProblem(), QString());
    }

    // An address that cannot work is said at once, and nothing is tried with it.
    void unusableAddressIsSaid() {
        ModelFixture f;
        f.setStoredPreferences(
            {{"code", "ABCD2345"}, {"role", "a"}, {"server", "ws://relay.example.org"}});
        AppModel& m = f.make();
        m.start();
        QCOMPARE(m.pairing().linkProblem(), QStringLiteral("server.plain"));
        QCOMPARE(f.relay->openAttempts(), 0);
    }

    void audioThatCannotStart() {
        ModelFixture f;
        f.setStoredPreferences(
            {{"code", "ABCD2345"}, {"role", "a"}, {"server", "http://127.0.0.1:9"}});
        f.audioDevice->setStartError(QStringLiteral("no sound server"));
        AppModel& m = f.make();
        QSignalSpy changes(&m, &AppModel::problemChanged);
        m.start();
        f.recordPermission.answerAll();
        QTRY_COMPARE(m.problem(), QStringLiteral("problem.audio"));
        QCOMPARE(changes.count(), 1);
        // A talk gesture says why nothing happens.
        m.talk().pttPress();
        QVERIFY(!m.talk().pttDown());
        QCOMPARE(m.toast(), QStringLiteral("toast.noMicrophone"));

        // The next start that works ends it.
        f.audioDevice->setStartError(std::nullopt);
        m.talk().setMode(AppMode::Together);
        QTRY_COMPARE(m.problem(), QString());
        QVERIFY(f.audio->profile() != AudioEngine::Profile::off);
    }

    void notesThatCannotBeSaved() {
        ModelFixture f;
        // A file where the notes' directory should be: nothing can be saved there.
        const QString dataDir = f.dir.filePath(QStringLiteral("data"));
        QFile blocker(dataDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppModel& m = f.make();
        m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
        m.notes().sendNote(QStringLiteral("hello"));
        QCOMPARE(m.problem(), QStringLiteral("problem.notes"));
        QCOMPARE(m.notes().all().size(), 1); // kept in memory all the same

        QVERIFY(QFile::remove(dataDir));
        m.notes().sendNote(QStringLiteral("again"));
        QCOMPARE(m.problem(), QString());
        QVERIFY(QFile::exists(f.notesPath()));
    }

    void secretThatCannotBeStored() {
        ModelFixture f;
        f.secrets.failWrites = true;
        AppModel& m = f.make();
        m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
        QCOMPARE(m.problem(), QStringLiteral("problem.secret"));
        m.pairing().unpair();
        f.secrets.failWrites = false;
        m.pairing().pair(QStringLiteral("ABCD2346"), QStringLiteral("a"));
        QCOMPARE(m.problem(), QString());
    }

    // The most serious problem shows; when it goes, the next one does.
    void audioBeforeNotes() {
        ModelFixture f;
        f.setStoredPreferences(
            {{"code", "ABCD2345"}, {"role", "a"}, {"server", "http://127.0.0.1:9"}});
        QFile blocker(f.dir.filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f.audioDevice->setStartError(QStringLiteral("busy"));
        AppModel& m = f.make();
        m.start();
        f.recordPermission.answerAll();
        m.notes().sendNote(QStringLiteral("hello"));
        QTRY_COMPARE(m.problem(), QStringLiteral("problem.audio"));
        f.audioDevice->setStartError(std::nullopt);
        m.talk().setMode(AppMode::Together);
        QTRY_COMPARE(m.problem(), QStringLiteral("problem.notes"));
    }
};

QTEST_GUILESS_MAIN(TestProblems)
#include "tst_problems.moc"

// What keeps the program from doing its work reaches the person as the model's `problem`,
// and goes away once the cause is gone.
#include "ModelFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace amarel;

class TestProblems : public QObject {
    Q_OBJECT
private slots:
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

        // The next start that works ends it.
        f.audioDevice->setStartError(std::nullopt);
        m.setMode(AppMode::together);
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
        m.pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
        m.sendNote(QStringLiteral("hello"));
        QCOMPARE(m.problem(), QStringLiteral("problem.notes"));
        QCOMPARE(m.notes().size(), 1); // kept in memory all the same

        QVERIFY(QFile::remove(dataDir));
        m.sendNote(QStringLiteral("again"));
        QCOMPARE(m.problem(), QString());
        QVERIFY(QFile::exists(f.notesPath()));
    }

    void secretThatCannotBeStored() {
        ModelFixture f;
        f.secrets.failWrites = true;
        AppModel& m = f.make();
        m.pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
        QCOMPARE(m.problem(), QStringLiteral("problem.secret"));
        m.unpair();
        f.secrets.failWrites = false;
        m.pair(QStringLiteral("ABCD2346"), QStringLiteral("a"));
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
        m.sendNote(QStringLiteral("hello"));
        QTRY_COMPARE(m.problem(), QStringLiteral("problem.audio"));
        f.audioDevice->setStartError(std::nullopt);
        m.setMode(AppMode::together);
        QTRY_COMPARE(m.problem(), QStringLiteral("problem.notes"));
    }
};

QTEST_GUILESS_MAIN(TestProblems)
#include "tst_problems.moc"

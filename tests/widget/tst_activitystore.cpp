// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/ActivityStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;
using ContentState = AmarelActivityAttributes::ContentState;
using State = ActivityStore::State;
using Result = ActivityStore::Result;

// Every test builds its stores on the same temporary directory. `init()` deletes the stored file
// first, so no test sees another test's activities.
class TestActivityStore : public QObject {
    Q_OBJECT

    static ContentState content(int battery) {
        ContentState state;
        state.partnerOnline = true;
        state.myMicMode = QStringLiteral("standard");
        state.partnerBattery = battery;
        return state;
    }

    QTemporaryDir m_dir;

private slots:
    void init() { QFile::remove(m_dir.filePath(QStringLiteral("activities.json"))); }

    void requestKeepsTheActivity() {
        ActivityStore store(m_dir.path());
        QSignalSpy added(&store, &ActivityStore::activityAdded);
        // `request` returns an optional id and emits `activityAdded` with the same id.
        const auto id = store.request({QStringLiteral("Ana")}, content(80));
        QVERIFY(id && !id->isEmpty());
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).toString(), *id);
        const auto kept = store.activity(*id);
        QVERIFY(kept);
        QCOMPARE(kept->attributes.partnerName, QStringLiteral("Ana"));
        QCOMPARE(kept->content, content(80));
        QCOMPARE(kept->state, State::Active);
        // The same name and content requested again get a different id: requests are not merged.
        QVERIFY(store.request({QStringLiteral("Ana")}, content(80)) != id);
    }

    void activitiesOutliveARestart() {
        QString active;
        QString ended;
        {
            ActivityStore store(m_dir.path());
            active = *store.request({QStringLiteral("Ana")}, content(80));
            QCOMPARE(store.update(active, content(79)), Result::Ok);
            ended = *store.request({QStringLiteral("Ben")}, content(10));
            // Ending with false keeps Ben's activity as ended. Dismissing Cy's removes it, so two
            // activities survive the reload.
            QCOMPARE(store.end(ended, false), Result::Ok);
            const QString dismissed = *store.request({QStringLiteral("Cy")}, content(5));
            QCOMPARE(store.dismiss(dismissed), Result::Ok);
            // This is checked while the store still exists. The file it wrote is what `reloaded`
            // reads.
            QVERIFY(store.lastWriteSucceeded());
        }
        ActivityStore reloaded(m_dir.path());
        QCOMPARE(reloaded.activities().size(), 2);
        QCOMPARE(reloaded.activity(active)->content, content(79));
        QCOMPARE(reloaded.activity(active)->state, State::Active);
        QCOMPARE(reloaded.activity(ended)->attributes.partnerName, QStringLiteral("Ben"));
        QCOMPARE(reloaded.activity(ended)->state, State::Ended);
    }

    void everyUpdateIsReported() {
        ActivityStore store(m_dir.path());
        const QString id = *store.request({QStringLiteral("Ana")}, content(80));
        QSignalSpy changed(&store, &ActivityStore::contentChanged);
        QCOMPARE(store.update(id, content(79)), Result::Ok);
        // The update is reported even though the content is unchanged, so the store does not
        // compare it with the old content.
        QCOMPARE(store.update(id, content(79)), Result::Ok);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), id);
    }

    void refusals() {
        ActivityStore store(m_dir.path());
        // The same unknown id is refused by update, end and dismiss alike.
        QCOMPARE(store.update(QStringLiteral("nope"), content(1)), Result::UnknownActivity);
        QCOMPARE(store.end(QStringLiteral("nope"), true), Result::UnknownActivity);
        QCOMPARE(store.dismiss(QStringLiteral("nope")), Result::UnknownActivity);
        const QString id = *store.request({QStringLiteral("Ana")}, content(80));
        QCOMPARE(store.end(id, false), Result::Ok);
        // An ended activity refuses updates and keeps its last content, battery 80.
        QCOMPARE(store.update(id, content(1)), Result::NotActive);
        QCOMPARE(store.activity(id)->content, content(80));
    }

    void endingAndDismissing() {
        ActivityStore store(m_dir.path());
        QSignalSpy states(&store, &ActivityStore::stateChanged);
        const QString a = *store.request({QStringLiteral("Ana")}, content(80));
        const QString b = *store.request({QStringLiteral("Ana")}, content(80));
        // End with true removes the activity and reports Dismissed. End with false keeps it and
        // reports Ended. The later dismiss removes it and reports Dismissed, so there are three
        // state changes in all.
        QCOMPARE(store.end(a, true), Result::Ok);
        QVERIFY(!store.activity(a));
        QCOMPARE(store.end(b, false), Result::Ok);
        QCOMPARE(store.activity(b)->state, State::Ended);
        QCOMPARE(store.dismiss(b), Result::Ok);
        QVERIFY(store.activities().isEmpty());
        QCOMPARE(states.size(), 3);
        QCOMPARE(states.at(0).at(1).value<State>(), State::Dismissed);
        QCOMPARE(states.at(1).at(1).value<State>(), State::Ended);
        QCOMPARE(states.at(2).at(1).value<State>(), State::Dismissed);
    }

    void switchingOffDismissesAndRefuses() {
        {
            ActivityStore store(m_dir.path());
            const QString id = *store.request({QStringLiteral("Ana")}, content(80));
            QSignalSpy states(&store, &ActivityStore::stateChanged);
            QSignalSpy enabled(&store, &ActivityStore::activitiesEnabledChanged);
            // Switching off twice signals only once. The first switch dismisses the one open
            // activity, and requests then return no id.
            store.setActivitiesEnabled(false);
            store.setActivitiesEnabled(false);
            QCOMPARE(enabled.size(), 1);
            QCOMPARE(states.size(), 1);
            QCOMPARE(states.at(0).at(0).toString(), id);
            QVERIFY(store.activities().isEmpty());
            QVERIFY(!store.request({QStringLiteral("Ana")}, content(80)));
        }
        ActivityStore reloaded(m_dir.path());
        // The switched-off setting is kept in the file and read back on reload.
        QVERIFY(!reloaded.activitiesEnabled());
        reloaded.setActivitiesEnabled(true);
        QVERIFY(reloaded.request({QStringLiteral("Ana")}, content(80)));
    }

    void unreadableFilesStartEmpty_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("kept");
        QTest::newRow("garbage") << QByteArray("\x89PNG not json") << 0;
        QTest::newRow("array") << QByteArray("[]") << 0;
        // `good` is a complete entry. `missingKey` lacks `partnerBattery`, `badState` has an
        // unknown state, and the last entry repeats `good`'s id "a". Only the first `good` is
        // kept.
        const QJsonObject good{{"id", "a"},
                               {"attributes", QJsonObject{{"partnerName", "Ana"}}},
                               {"content", content(5).toJson()},
                               {"state", "active"}};
        QJsonObject missingKey = good;
        QJsonObject partial = content(5).toJson();
        partial.remove(QStringLiteral("partnerBattery"));
        missingKey.insert(QStringLiteral("id"), QStringLiteral("b"));
        missingKey.insert(QStringLiteral("content"), partial);
        QJsonObject badState = good;
        badState.insert(QStringLiteral("id"), QStringLiteral("c"));
        badState.insert(QStringLiteral("state"), QStringLiteral("exploded"));
        const QJsonObject root{{"activitiesEnabled", true},
                               {"activities", QJsonArray{good, missingKey, badState, good}}};
        QTest::newRow("one good, two bad, one duplicate") << QJsonDocument(root).toJson() << 1;
    }
    void unreadableFilesStartEmpty() {
        QFETCH(QByteArray, file);
        QFETCH(int, kept);
        // The file must be in place before the store is built, because the store reads it when it
        // is constructed.
        QFile out(m_dir.filePath(QStringLiteral("activities.json")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        ActivityStore store(m_dir.path());
        QCOMPARE(store.activities().size(), kept);
        // After an unreadable file, activities stay switched on and requests still work.
        QVERIFY(store.activitiesEnabled());
        QVERIFY(store.request({QStringLiteral("Ana")}, content(1)));
    }

    void unwritableDirectoryStillServes() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A data directory below a plain file cannot be created.
        ActivityStore store(dir.filePath(QStringLiteral("file/data")));
        const auto id = store.request({QStringLiteral("Ana")}, content(1));
        QVERIFY(id);
        QVERIFY(!store.lastWriteSucceeded());
        QCOMPARE(store.activities().size(), 1);
    }
};

// `QTEST_GUILESS_MAIN` runs the test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestActivityStore)
#include "tst_activitystore.moc"

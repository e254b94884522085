// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/AmarelActivityAttributes.h"
#include "tests/widget/HostBus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;
using ContentState = AmarelActivityAttributes::ContentState;

// The real host, started by the bus from the build tree's service file.
class TestActivityHost : public QObject {
    Q_OBJECT

    static QString record(int battery) {
        // The tests compare the host's stored content with this string, so the same battery value
        // must always yield the same text.
        ContentState state;
        state.partnerOnline = true;
        state.myMicMode = QStringLiteral("standard");
        state.partnerBattery = battery;
        return QString::fromUtf8(state.encode());
    }
    static QString attributes(const QString& name) {
        return QString::fromUtf8(AmarelActivityAttributes{name}.encode());
    }
    static QString request(const QString& name, int battery) {
        const QDBusMessage reply =
            hostbus::call(QStringLiteral("Request"), {attributes(name), record(battery)});
        // An error reply gives an empty string, which the tests treat as a refused request.
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString()
                                                          : QString();
    }

    // One temporary directory serves the whole run. The host keeps its activities there across
    // restarts within the run.
    QTemporaryDir m_data;

private slots:
    void initTestCase() {
        // The data directory must be set before any call starts the host. The second check makes
        // sure no host started earlier with another directory.
        QVERIFY(hostbus::setDataDirectory(m_data.path()));
        QVERIFY(!hostbus::hostRunning());
    }
    void cleanup() {
        // Every activity left in the list, ended ones included, is dismissed, and activities are
        // switched back on, so each test starts empty and enabled.
        for (const QVariantMap& activity : hostbus::list())
            hostbus::call(QStringLiteral("Dismiss"), {activity.value(QStringLiteral("id"))});
        hostbus::setEnabled(true);
    }
    // The bus-started host is a process of its own, so it is terminated at the end of the run.
    void cleanupTestCase() { QVERIFY(hostbus::stopHost()); }

    void startedOnDemandAndListed() {
        // This first call to the host makes the bus start it.
        const QString id = request(QStringLiteral("Ana"), 80);
        QVERIFY(!id.isEmpty());
        QVERIFY(hostbus::hostRunning());
        const QList<QVariantMap> all = hostbus::list();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].value(QStringLiteral("id")).toString(), id);
        QCOMPARE(all[0].value(QStringLiteral("state")).toString(), QStringLiteral("active"));
        // Attributes and content come back as the exact strings that were sent.
        QCOMPARE(all[0].value(QStringLiteral("attributes")).toString(), attributes("Ana"));
        QCOMPARE(all[0].value(QStringLiteral("content")).toString(), record(80));
    }

    void updatesAreSignalled() {
        // The relay object and its spy exist before the request, so no signal can arrive before
        // anything is listening.
        HostSignals host;
        QSignalSpy contents(&host, &HostSignals::contentChanged);
        const QString id = request(QStringLiteral("Ana"), 80);
        QCOMPARE(hostbus::call(QStringLiteral("Update"), {id, record(79)}).type(),
                 QDBusMessage::ReplyMessage);
        // `QTRY_COMPARE` is needed because the signal arrives through the event loop, after the
        // Update reply.
        QTRY_COMPARE(contents.size(), 1);
        QCOMPARE(contents.at(0).at(0).toString(), id);
        QCOMPARE(contents.at(0).at(1).toString(), record(79));
        QCOMPARE(hostbus::list().value(0).value(QStringLiteral("content")).toString(), record(79));
    }

    void refusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("error");
        // A default record without `speakerOn` is valid JSON that lacks one required key.
        QJsonObject partial = ContentState().toJson();
        partial.remove(QStringLiteral("speakerOn"));
        const QString missingKey = QString::fromUtf8(QJsonDocument(partial).toJson());
        QTest::newRow("record missing a key")
            << "Request" << QVariantList{attributes("Ana"), missingKey}
            << QString(activityhost::errorInvalidRecord);
        // Broken attributes JSON is reported with the same invalid-record error as a bad record.
        QTest::newRow("attributes not JSON")
            << "Request" << QVariantList{QStringLiteral("{"), record(1)}
            << QString(activityhost::errorInvalidRecord);
        QTest::newRow("update of an unknown activity")
            << "Update" << QVariantList{QStringLiteral("nope"), record(1)}
            << QString(activityhost::errorUnknownActivity);
        QTest::newRow("end of an unknown activity")
            << "End" << QVariantList{QStringLiteral("nope"), true}
            << QString(activityhost::errorUnknownActivity);
    }
    void refusals() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, error);
        const QDBusMessage reply = hostbus::call(method, arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        // A refused call must leave no activity behind.
        QVERIFY(hostbus::list().isEmpty());
    }

    void endingAndTheUsersDismissal() {
        HostSignals host;
        QSignalSpy states(&host, &HostSignals::stateChanged);
        const QString ended = request(QStringLiteral("Ana"), 80);
        const QString dismissed = request(QStringLiteral("Ana"), 80);
        // End with false keeps the activity listed as ended, while Dismiss removes it. Both
        // changes are signalled, in call order.
        QCOMPARE(hostbus::call(QStringLiteral("End"), {ended, false}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(hostbus::call(QStringLiteral("Dismiss"), {dismissed}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_COMPARE(states.size(), 2);
        QCOMPARE(states.at(0), (QVariantList{ended, QStringLiteral("ended")}));
        QCOMPARE(states.at(1), (QVariantList{dismissed, QStringLiteral("dismissed")}));
        const QList<QVariantMap> all = hostbus::list();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].value(QStringLiteral("state")).toString(), QStringLiteral("ended"));
        // An ended activity refuses updates.
        QCOMPARE(hostbus::call(QStringLiteral("Update"), {ended, record(1)}).errorName(),
                 QString(activityhost::errorNotActive));
    }

    void theUsersSwitch() {
        HostSignals host;
        QSignalSpy enabled(&host, &HostSignals::activitiesEnabledChanged);
        QSignalSpy states(&host, &HostSignals::stateChanged);
        const QString id = request(QStringLiteral("Ana"), 80);
        // Switching activities off both signals the new setting and dismisses the open activity.
        // Requests are refused until `cleanup()` switches activities back on.
        QCOMPARE(hostbus::setEnabled(false).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(enabled.size(), 1);
        QCOMPARE(enabled.at(0).at(0).toBool(), false);
        QTRY_COMPARE(states.size(), 1);
        QCOMPARE(states.at(0), (QVariantList{id, QStringLiteral("dismissed")}));
        const QDBusMessage refused =
            hostbus::call(QStringLiteral("Request"), {attributes("Ana"), record(1)});
        QCOMPARE(refused.errorName(), QString(activityhost::errorDisabled));
        QVERIFY(hostbus::list().isEmpty());
    }

    void activitiesOutliveARestartOfTheHost() {
        const QString id = request(QStringLiteral("Ana"), 80);
        QCOMPARE(hostbus::call(QStringLiteral("Update"), {id, record(42)}).type(),
                 QDBusMessage::ReplyMessage);
        // After the host is stopped, `list()` starts a new host on the same data directory.
        QVERIFY(hostbus::stopHost());
        QVERIFY(!hostbus::hostRunning());
        // The next call starts a new host, which reads what the old one kept.
        const QList<QVariantMap> all = hostbus::list();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].value(QStringLiteral("id")).toString(), id);
        QCOMPARE(all[0].value(QStringLiteral("content")).toString(), record(42));
    }

    void aSecondHostGivesWay() {
        QVERIFY(!request(QStringLiteral("Ana"), 1).isEmpty());
        QProcess second;
        // A second host is started directly, not through the bus, while the first one holds the
        // name.
        second.start(QStringLiteral(AMAREL_WIDGET_EXE),
                     {QStringLiteral("--data-dir"), m_data.path()});
        QVERIFY(second.waitForFinished(20000));
        // It must exit with code 1 and leave the first host's activity alone.
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains("another live-activity host"));
        QCOMPARE(hostbus::list().size(), 1);
    }
};

// `QTEST_GUILESS_MAIN` gives the test a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestActivityHost)
#include "tst_activityhost.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/widget/FakeDesktop.h"
#include "widget/ActivityStore.h"
#include "widget/LiveNotifications.h"
#include "widget/LivePresenter.h"
#include "widget/ProgramClient.h"
#include "widget/WidgetTranslations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;
using State = AmarelActivityAttributes::ContentState;

namespace {

// Fixed mic modes keep the body's second line at "You: Wide · Sam: Voice", so only talking,
// speaker and battery vary between records; a battery step such as 80 to 79 is a change even when
// no visible text changes.
State record(bool partnerTalking, bool speakerOn = true, int battery = 80) {
    State state;
    state.partnerOnline = true;
    state.partnerTalking = partnerTalking;
    state.speakerOn = speakerOn;
    state.myMicMode = QStringLiteral("wideSpectrum");
    state.partnerMicMode = QStringLiteral("voiceIsolation");
    state.partnerBattery = battery;
    return state;
}

} // namespace

// The host's activities drawn as notifications, against a notification server and the
// program's intent methods on a private bus.
class TestLiveNotifications : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_data;
    // Records every notification it receives and every id it is asked to close; the tests assert
    // on these lists.
    std::unique_ptr<FakeNotificationServer> m_server;
    std::unique_ptr<FakeProgram> m_program;
    std::unique_ptr<ActivityStore> m_store;
    std::unique_ptr<LiveNotifications> m_notifications;
    std::unique_ptr<ProgramClient> m_client;
    // The presenter holds a reference to the store and pointers to the notifications and client,
    // so it has to go first in cleanup.
    std::unique_ptr<LivePresenter> m_presenter;

    // Returns an empty string when the store grants no id, as happens while activities are turned
    // off.
    QString start(const QString& name, const State& state) {
        return m_store->request(AmarelActivityAttributes{name}, state).value_or(QString());
    }

private slots:
    void initTestCase() { installWidgetTranslations(); }

    // Each test function gets a new data directory, server and program, so notice lists and
    // recorded calls start empty; both services are started before the store, client and presenter
    // are created.
    void init() {
        m_data = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<FakeNotificationServer>();
        m_program = std::make_unique<FakeProgram>();
        QVERIFY(m_server->start());
        QVERIFY(m_program->start());
        m_store = std::make_unique<ActivityStore>(m_data->path());
        m_notifications = std::make_unique<LiveNotifications>();
        m_client = std::make_unique<ProgramClient>();
        // Parts holds plain pointers; the unique_ptr members above keep ownership.
        m_presenter = std::make_unique<LivePresenter>(
            *m_store, LivePresenter::Parts{m_notifications.get(), m_client.get()});
    }

    // Teardown runs in reverse order of creation, so nothing is destroyed while the presenter or
    // store still points at it; m_data is replaced by the next init.
    void cleanup() {
        m_presenter.reset();
        m_client.reset();
        m_notifications.reset();
        m_store.reset();
        m_program.reset();
        m_server.reset();
    }

    void residentNotificationReplacedInPlace() {
        const QString id = start(QStringLiteral("Sam"), record(false));
        // Delivery goes over the bus asynchronously, hence the polling with a 20 s limit.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 1, 20000);
        const auto first = m_server->notices().constFirst();
        // A replaces id of 0 asks for a new notification; later updates pass first.id so the
        // server swaps the content in place.
        QCOMPARE(first.replaces, 0u);
        QCOMPARE(first.summary, QStringLiteral("Sam"));
        // The body is the status line, then the mic line: record(false) gives "Online", and the
        // modes wideSpectrum and voiceIsolation read Wide and Voice.
        QCOMPARE(first.body, QStringLiteral("Online\nYou: Wide · Sam: Voice"));
        QCOMPARE(first.hints.value(QStringLiteral("resident")).toBool(), true);
        QCOMPARE(first.hints.value(QStringLiteral("category")).toString(),
                 QStringLiteral("x-amarel.live"));
        // A timeout of 0 means the notification never expires, in line with the resident hint.
        QCOMPARE(first.timeout, 0);
        // Actions come as key and label pairs, so the sixth entry is the speaker button's label,
        // Mute while the speaker is on.
        QCOMPARE(first.actions, (QStringList{"default", "Open Amarel", "heartbeat", "Heartbeat",
                                             "speaker", "Mute"}));

        QCOMPARE(m_store->update(id, record(true, false)), ActivityStore::Result::Ok);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 2, 20000);
        const auto second = m_server->notices().at(1);
        QCOMPARE(second.replaces, first.id);
        QCOMPARE(second.body, QStringLiteral("Talking to you\nYou: Wide · Sam: Voice"));
        // With the speaker off the same slot reads Unmute.
        QCOMPARE(second.actions.at(5), QStringLiteral("Unmute"));

        // A repeated record sends nothing; the next real change still replaces in place.
        m_store->update(id, record(true, false));
        // The identical record above is dropped, so the battery drop alone must bring the count to
        // exactly 3.
        m_store->update(id, record(true, false, 79));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 3, 20000);
        QCOMPARE(m_server->notices().at(2).replaces, first.id);

        QCOMPARE(m_store->end(id, false), ActivityStore::Result::Ok);
        // Ending the activity closes the one notification by its id and sends no further notice.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closed(), QList<uint>{first.id}, 20000);
        QCOMPARE(m_server->notices().size(), 3);
    }

    // Three records are queued before the server answers the first; the presenter may skip
    // intermediate ones but must end on the last: Online with the speaker off.
    void changesWhileTheServerAnswersEndInTheLatest() {
        const QString id = start(QStringLiteral("Sam"), record(false));
        m_store->update(id, record(true));
        m_store->update(id, record(false, false));
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->notices().isEmpty() &&
                                     m_server->notices().constLast().actions.value(5) ==
                                         QLatin1String("Unmute"),
                                 20000);
        // At most the first notice and the latest; the middle record may never be sent.
        QVERIFY(m_server->notices().size() <= 2);
        QCOMPARE(m_server->notices().constLast().body.section('\n', 0, 0),
                 QStringLiteral("Online"));
    }

    // Each action key pressed on the notification maps to one method called on the program.
    void actionsRunTheIntents_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("method");
        QTest::newRow("heartbeat") << "heartbeat"
                                   << "SendHeartbeat";
        QTest::newRow("speaker") << "speaker"
                                 << "ToggleSpeaker";
    }

    void actionsRunTheIntents() {
        QFETCH(QString, action);
        QFETCH(QString, method);
        start(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 1, 20000);
        m_server->invokeAction(m_server->notices().constFirst().id, action);
        // Exactly one call, the mapped method.
        QTRY_COMPARE_WITH_TIMEOUT(m_program->calls(), QStringList{method}, 20000);
        // The activity stays; nothing else is notified.
        QCOMPARE(m_store->activities().size(), 1);
        QCOMPARE(m_server->notices().size(), 1);
    }

    // The server's signal can reach us before its answer carrying the notification's id.
    void signalsBeforeTheServersAnswerAreKept() {
        // The server emits the action signal before replying with the notification id, so the
        // presenter has to keep the signal until it knows which notification it belongs to.
        m_server->actBeforeAnswering(QStringLiteral("heartbeat"));
        start(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_program->calls(), QStringList{"SendHeartbeat"}, 20000);

        m_server->actBeforeAnswering(QString());
        const QString closed = start(QStringLiteral("Ana"), record(false));
        // Only the second activity is removed; Sam's, started under the earlier setting, remains.
        QTRY_VERIFY_WITH_TIMEOUT(!m_store->activity(closed).has_value(), 20000);
        QCOMPARE(m_store->activities().size(), 1);
    }

    // The default action, a click on the notification body, calls Activate on the program.
    void openActionRaisesTheRunningProgram() {
        start(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 1, 20000);
        m_server->invokeAction(m_server->notices().constFirst().id, QStringLiteral("default"));
        QTRY_COMPARE_WITH_TIMEOUT(m_program->calls(), QStringList{"Activate"}, 20000);
    }

    // startCommand reads the desktop entry under XDG_DATA_HOME/applications; the quoted path with
    // a space stays one argument, and the %u field code is dropped.
    void programStartsFromItsDesktopEntry() {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("applications")));
        QFile entry(home.filePath(QStringLiteral("applications/org.amarel.Amarel.desktop")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Amarel\n"
                    "Exec=\"/opt/amarel app/amarel\" --from-widget %u\n");
        entry.close();
        // The variable is saved and restored around the call so later tests see the environment
        // unchanged.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        const QStringList command = ProgramClient::startCommand();
        qputenv("XDG_DATA_HOME", saved);
        QCOMPARE(command, (QStringList{"/opt/amarel app/amarel", "--from-widget"}));
    }

    // With the program stopped, pressing an action produces a separate "not running" notice rather
    // than a call.
    void actionWithoutTheProgramSaysSo() {
        m_program->stop();
        start(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 1, 20000);
        m_server->invokeAction(m_server->notices().constFirst().id, QStringLiteral("speaker"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 2, 20000);
        QCOMPARE(m_server->notices().at(1).summary, QStringLiteral("Amarel is not running"));
        // The first such notice is new (replaces 0), not a replacement of the activity's
        // notification.
        QCOMPARE(m_server->notices().at(1).replaces, 0u);
        // A second press replaces the notice instead of stacking another.
        m_server->invokeAction(m_server->notices().constFirst().id, QStringLiteral("heartbeat"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 3, 20000);
        QCOMPARE(m_server->notices().at(2).replaces, m_server->notices().at(1).id);
    }

    // A user closing one notification dismisses only the activity it shows.
    void closingTheNotificationDismissesTheActivity() {
        const QString kept = start(QStringLiteral("Sam"), record(false));
        const QString closed = start(QStringLiteral("Ana"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 2, 20000);
        // Ana's notification is looked up by summary rather than by position in the list.
        uint closedId = 0;
        for (const auto& notice : m_server->notices())
            if (notice.summary == QLatin1String("Ana"))
                closedId = notice.id;
        m_server->closeByUser(closedId);
        QTRY_VERIFY_WITH_TIMEOUT(!m_store->activity(closed).has_value(), 20000);
        QVERIFY(m_store->activity(kept).has_value());
    }

    // Turning activities off closes the existing notification and removes the activity: new
    // requests get no id and updates to the old id report UnknownActivity.
    void nothingWhileActivitiesAreOff() {
        const QString id = start(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 1, 20000);
        m_store->setActivitiesEnabled(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closed().size(), 1, 20000);
        QVERIFY(start(QStringLiteral("Sam"), record(true)).isEmpty());
        QCOMPARE(m_store->update(id, record(true)), ActivityStore::Result::UnknownActivity);
        // A round trip to the server: whatever was sent has arrived.
        m_store->setActivitiesEnabled(true);
        // Once re-enabled, a new activity gets a fresh notification (replaces 0), since the
        // earlier one was closed.
        const QString again = start(QStringLiteral("Sam"), record(true));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->notices().size(), 2, 20000);
        QCOMPARE(m_server->notices().at(1).replaces, 0u);
        QVERIFY(!again.isEmpty());
    }
};

// Runs without a GUI application; the presenter and store only need the event loop and the bus.
QTEST_GUILESS_MAIN(TestLiveNotifications)
#include "tst_livenotifications.moc"

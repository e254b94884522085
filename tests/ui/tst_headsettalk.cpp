// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// "Headset button talks" against a client on the session bus calling the MPRIS player.
#include "platform/Preferences.h"
#include "platform/linux/MprisMediaButtons.h"
#include "ui/present/HeadsetTalk.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

namespace {

// The well-known name the player takes on the session bus. nameOwned and every call below address
// it.
const QString busName = QStringLiteral("org.mpris.MediaPlayer2.amarel");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A second connection stands for the desktop's media-key daemon; its calls are asynchronous
// because the player answers on this same thread.
QDBusConnection client() {
    // connectToBus with a name that already exists returns that connection, so every client() call
    // shares one connection. It is separate from sessionBus(), where the player registers.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("keys"));
}

QDBusMessage callPlayer(const QString& interface, const QString& method,
                        const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        busName, QString::fromLatin1(MprisMediaButtons::objectPath), interface, method);
    message.setArguments(arguments);
    // Without auto-start, a call to the name while nobody owns it fails with an error reply
    // instead of asking the bus to launch a service.
    message.setAutoStartService(false);
    QDBusPendingCallWatcher watcher(client().asyncCall(message, 5000));
    QDBusPendingCall call = watcher;
    // qWaitFor runs the event loop while it waits, which lets the player's connection receive the
    // call and answer it. After 5 s the empty default message is returned, and its type is not
    // ReplyMessage.
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, 5000))
        return {};
    return call.reply();
}

QString playbackStatus() {
    const QDBusMessage reply =
        callPlayer(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                   {playerInterface, QStringLiteral("PlaybackStatus")});
    // Get answers with one variant wrapped in QDBusVariant. A failed or empty reply unwraps to an
    // empty string.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

bool nameOwned() {
    // Asks the bus daemon itself, so the result reflects the bus rather than what HeadsetTalk
    // believes.
    return client().interface()->isServiceRegistered(busName).value();
}

} // namespace

class TestHeadsetTalk : public QObject {
    Q_OBJECT
public slots:
    // A public slot because it is connected by its SLOT string below. PropertiesChanged carries
    // the interface name, then a map of changed properties. Only PlaybackStatus changes on the
    // player interface are recorded, in order.
    void propertiesChanged(const QDBusMessage& message) {
        if (message.arguments().value(0).toString() != playerInterface)
            return;
        const QVariantMap changed = qdbus_cast<QVariantMap>(message.arguments().value(1));
        if (changed.contains(QStringLiteral("PlaybackStatus")))
            m_statusChanges.append(changed.value(QStringLiteral("PlaybackStatus")).toString());
    }

private slots:
    // Every test needs the session bus, so without one the whole case is skipped.
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
    }

    // All four combinations: the player registers only when the setting is on and the pair is
    // paired.
    void registersOnlyWhileOnAndPaired_data() {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("paired");
        QTest::newRow("off, unpaired") << false << false;
        QTest::newRow("off, paired") << false << true;
        QTest::newRow("on, unpaired") << true << false;
        QTest::newRow("on, paired") << true << true;
    }
    void registersOnlyWhileOnAndPaired() {
        QFETCH(bool, setting);
        QFETCH(bool, paired);
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        MprisMediaButtons buttons(QDBusConnection::sessionBus(), busName);
        int presses = 0;
        HeadsetTalk talk(prefs, buttons, [&presses] { ++presses; });
        // A fresh preferences file starts with the setting off.
        QVERIFY(!talk.enabled());
        talk.setEnabled(setting);
        talk.setPaired(paired);
        const bool expected = setting && paired;
        QCOMPARE(talk.registered(), expected);
        // The bus is checked too: the name is owned exactly when HeadsetTalk reports it is
        // registered.
        QCOMPARE(nameOwned(), expected);
        QCOMPARE(talk.unavailable(), false);
        // Without the name the call gets an error reply and no press; with it, exactly one press
        // reaches the callback.
        const QDBusMessage reply = callPlayer(playerInterface, QStringLiteral("PlayPause"));
        QCOMPARE(reply.type() == QDBusMessage::ReplyMessage, expected);
        QCOMPARE(presses, expected ? 1 : 0);
        // Unpairing gives the keys back.
        talk.setPaired(false);
        // Unpairing releases the name even in the rows where the setting stays on.
        QVERIFY(!nameOwned());
    }

    // Screen lockers and "pause all players" send Pause or Stop: they may end talk, never start
    // it. Only the play/pause key toggles.
    void methods_data() {
        // Play acts like PlayPause and toggles both ways. Pause and Stop call back only when
        // latched, so they can end talk but not start it. Next is accepted and changes nothing.
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("latchedBefore");
        QTest::addColumn<bool>("latchedAfter");
        QTest::newRow("PlayPause, idle") << "PlayPause" << false << true;
        QTest::newRow("PlayPause, latched") << "PlayPause" << true << false;
        QTest::newRow("Play, idle") << "Play" << false << true;
        QTest::newRow("Play, latched") << "Play" << true << false;
        QTest::newRow("Toggle, idle") << "Toggle" << false << true;
        QTest::newRow("Pause, idle") << "Pause" << false << false;
        QTest::newRow("Pause, latched") << "Pause" << true << false;
        QTest::newRow("Stop, idle") << "Stop" << false << false;
        QTest::newRow("Stop, latched") << "Stop" << true << false;
        QTest::newRow("Next, latched") << "Next" << true << true;
    }
    void methods() {
        QFETCH(QString, method);
        QFETCH(bool, latchedBefore);
        QFETCH(bool, latchedAfter);
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        MprisMediaButtons buttons(QDBusConnection::sessionBus(), busName);
        // Stands for the talk button: latching flips, as the program's toggleLock does.
        bool latched = latchedBefore;
        // The callback flips the flag and also tells HeadsetTalk the new state, because whether
        // Pause or Stop call back depends on the latched state HeadsetTalk holds.
        HeadsetTalk talk(prefs, buttons, [&] {
            latched = !latched;
            talk.setLatched(latched);
        });
        // Set before registering, so the player starts in the row's latched state.
        talk.setLatched(latched);
        talk.setPaired(true);
        talk.setEnabled(true);
        QVERIFY(talk.registered());
        const QDBusMessage reply = callPlayer(playerInterface, method);
        // Every method in the table gets a normal reply, Next included.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(latched, latchedAfter);
        // The setting survives in the preferences; turning it off unregisters.
        QVERIFY(Preferences(prefs.filePath()).flag(QStringLiteral("headsetTalk")));
        talk.setEnabled(false);
        QVERIFY(!nameOwned());
    }

    // A "pause all players" script looks for players that are playing: latched talk is one.
    void reportsPlayingWhileLatched() {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        MprisMediaButtons buttons(QDBusConnection::sessionBus(), busName);
        bool latched = false;
        HeadsetTalk talk(prefs, buttons, [&] {
            latched = !latched;
            talk.setLatched(latched);
        });
        talk.setPaired(true);
        talk.setEnabled(true);
        m_statusChanges.clear();
        // Subscribes on the client connection, as the key daemon would, to the player's
        // PropertiesChanged signals from any sender.
        QVERIFY(client().connect(QString(), QString::fromLatin1(MprisMediaButtons::objectPath),
                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"), this,
                                 SLOT(propertiesChanged(QDBusMessage))));
        // Unlatched talk reports Paused.
        QCOMPARE(playbackStatus(), QStringLiteral("Paused"));

        callPlayer(playerInterface, QStringLiteral("PlayPause"));
        QVERIFY(latched);
        QCOMPARE(playbackStatus(), QStringLiteral("Playing"));
        // The signal arrives asynchronously, hence QTRY, while the Get above already sees the new
        // status.
        QTRY_COMPARE(m_statusChanges, QStringList{QStringLiteral("Playing")});

        callPlayer(playerInterface, QStringLiteral("Pause"));
        QVERIFY(!latched);
        QCOMPARE(playbackStatus(), QStringLiteral("Paused"));
        QTRY_COMPARE(m_statusChanges,
                     (QStringList{QStringLiteral("Playing"), QStringLiteral("Paused")}));

        // Latched from the window while the player was away: it comes back playing.
        talk.setEnabled(false);
        talk.setLatched(true);
        talk.setEnabled(true);
        QCOMPARE(playbackStatus(), QStringLiteral("Playing"));
        // Disconnects so that the slot gets no signals from later tests.
        QVERIFY(client().disconnect(QString(), QString::fromLatin1(MprisMediaButtons::objectPath),
                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("PropertiesChanged"), this,
                                    SLOT(propertiesChanged(QDBusMessage))));
    }

    // Registers the player directly, without HeadsetTalk, and reads the root interface's Identity
    // and the player's CanPlay.
    void describesItself() {
        MprisMediaButtons buttons(QDBusConnection::sessionBus(), busName);
        QVERIFY(buttons.registerPlayer());
        const QDBusMessage reply =
            callPlayer(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                       {QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity")});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).value<QDBusVariant>().variant().toString(),
                 QStringLiteral("Amarel"));
        const QDBusMessage status =
            callPlayer(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                       {playerInterface, QStringLiteral("CanPlay")});
        QCOMPARE(status.arguments().value(0).value<QDBusVariant>().variant().toBool(), true);
    }

    void nameTakenIsUnavailable() {
        // Another instance already holds the player name.
        QDBusConnection other = client();
        // The name is held on the client connection, so the player's own connection cannot take
        // it.
        QVERIFY(other.registerService(busName));
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        MprisMediaButtons buttons(QDBusConnection::sessionBus(), busName);
        HeadsetTalk talk(prefs, buttons, [] {});
        talk.setEnabled(true);
        talk.setPaired(true);
        QVERIFY(!talk.registered());
        // A taken name is reported as unavailable, not just as not registered.
        QVERIFY(talk.unavailable());
        // Gives the name back so that no later run finds it held.
        QVERIFY(other.unregisterService(busName));
    }

private:
    // Filled by propertiesChanged and cleared by reportsPlayingWhileLatched before it subscribes.
    QStringList m_statusChanges;
};

// A core application is enough: the event loop it runs serves the D-Bus connections.
QTEST_GUILESS_MAIN(TestHeadsetTalk)
#include "tst_headsettalk.moc"

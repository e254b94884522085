// "Headset button talks" against a client on the session bus calling the MPRIS player.
#include "platform/Preferences.h"
#include "platform/linux/MprisMediaButtons.h"
#include "ui/present/HeadsetTalk.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

namespace {

const QString busName = QStringLiteral("org.mpris.MediaPlayer2.amarel");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A second connection stands for the desktop's media-key daemon; its calls are asynchronous
// because the player answers on this same thread.
QDBusConnection client() {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("keys"));
}

QDBusMessage callPlayer(const QString& interface, const QString& method,
                        const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        busName, QString::fromLatin1(MprisMediaButtons::objectPath), interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    QDBusPendingCallWatcher watcher(client().asyncCall(message, 5000));
    QDBusPendingCall call = watcher;
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, 5000))
        return {};
    return call.reply();
}

bool nameOwned() {
    return client().interface()->isServiceRegistered(busName).value();
}

} // namespace

class TestHeadsetTalk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
    }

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
        QVERIFY(!talk.enabled());
        talk.setEnabled(setting);
        talk.setPaired(paired);
        const bool expected = setting && paired;
        QCOMPARE(talk.registered(), expected);
        QCOMPARE(nameOwned(), expected);
        QCOMPARE(talk.unavailable(), false);
        const QDBusMessage reply = callPlayer(playerInterface, QStringLiteral("PlayPause"));
        QCOMPARE(reply.type() == QDBusMessage::ReplyMessage, expected);
        QCOMPARE(presses, expected ? 1 : 0);
        // Unpairing gives the keys back.
        talk.setPaired(false);
        QVERIFY(!nameOwned());
    }

    void methods_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("presses");
        QTest::newRow("PlayPause") << "PlayPause" << 1;
        QTest::newRow("Play") << "Play" << 1;
        QTest::newRow("Pause") << "Pause" << 1;
        QTest::newRow("Toggle") << "Toggle" << 1;
        QTest::newRow("Stop") << "Stop" << 0;
        QTest::newRow("Next") << "Next" << 0;
    }
    void methods() {
        QFETCH(QString, method);
        QFETCH(int, presses);
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        MprisMediaButtons buttons(QDBusConnection::sessionBus(), busName);
        int count = 0;
        HeadsetTalk talk(prefs, buttons, [&count] { ++count; });
        talk.setPaired(true);
        talk.setEnabled(true);
        QVERIFY(talk.registered());
        const QDBusMessage reply = callPlayer(playerInterface, method);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(count, presses);
        // The setting survives in the preferences; turning it off unregisters.
        QVERIFY(Preferences(prefs.filePath()).flag(QStringLiteral("headsetTalk")));
        talk.setEnabled(false);
        QVERIFY(!nameOwned());
    }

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
        QVERIFY(other.registerService(busName));
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
        MprisMediaButtons buttons(QDBusConnection::sessionBus(), busName);
        HeadsetTalk talk(prefs, buttons, [] {});
        talk.setEnabled(true);
        talk.setPaired(true);
        QVERIFY(!talk.registered());
        QVERIFY(talk.unavailable());
        QVERIFY(other.unregisterService(busName));
    }
};

QTEST_GUILESS_MAIN(TestHeadsetTalk)
#include "tst_headsettalk.moc"

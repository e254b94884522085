// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BridgeStatusPrinter.h"
#include "BundleFixture.h"
#include "FakeDBusService.h"
#include "device/PushToTalkBridge.h"
#include "platform/linux/XdgGlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMutex>
#include <QTest>
#include <atomic>

using namespace amarel;
using Status = PushToTalkBridge::Status;

namespace {
// Object path of every portal method and signal, and the prefix of each request and session handle
// built below.
const QString kDesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kGlobalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// Introspection data for FakeDBusService; it declares only CreateSession and BindShortcuts, while
// handle() also answers Close.
const char* kPortalXml = R"xml(<interface name="org.freedesktop.portal.GlobalShortcuts">
<method name="CreateSession"><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
<method name="BindShortcuts"><arg type="o" direction="in"/><arg type="a(sa{sv})" direction="in"/>
<arg type="s" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
</interface>)xml";

// An xdg-desktop-portal with only GlobalShortcuts, on the private bus. Records calls as
// lines ("CreateSession", "BindShortcuts talk|<description>|<trigger>", "Close").
class FakePortal {
public:
    // Chooses how CreateSession answers. It is written by the test and read by handle(), hence
    // atomic.
    enum class SessionAnswer { created, cancelled, error, noInterface };
    std::atomic<SessionAnswer> sessionAnswer = SessionAnswer::created;

    FakePortal()
        : service(
              QStringLiteral("org.freedesktop.portal.Desktop"), kDesktopPath,
              QString::fromLatin1(kPortalXml),
              [this](const QDBusMessage& m, const QDBusConnection& c) { return handle(m, c); }) {}
    // Stopping in the body matters: service is declared before m_mutex, m_calls and m_session, so
    // without this it would be destroyed after them while handle() could still reach them.
    ~FakePortal() { service.stop(); }

    // Returns a copy taken under the lock, because handle() appends from the service side.
    QStringList calls() const {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QString session() const {
        QMutexLocker lock(&m_mutex);
        return m_session;
    }

    // An empty session argument means the session this portal created; a caller passes another
    // path to send a signal for a foreign session.
    void emitShortcut(const char* signal, const QString& id, const QString& session = {}) {
        const QString path = session.isEmpty() ? this->session() : session;
        service.run([&](QDBusConnection& c) {
            QDBusMessage m = QDBusMessage::createSignal(kDesktopPath, kGlobalShortcuts,
                                                        QString::fromLatin1(signal));
            // Argument order: session handle, shortcut id, a fixed timestamp of 1234 and empty
            // options.
            m << QVariant::fromValue(QDBusObjectPath(path)) << id << qulonglong(1234)
              << QVariantMap();
            c.send(m);
        });
    }
    // Closed is sent from the session's own object path on the Session interface, not from
    // kDesktopPath.
    void closeSession() {
        const QString path = session();
        service.run([&](QDBusConnection& c) {
            QDBusMessage m = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"));
            m << QVariantMap();
            c.send(m);
        });
    }

    // Public so tests call start() themselves and check its result.
    FakeDBusService service;

private:
    // Turns a unique bus name into a path element by dropping the leading colon and replacing
    // dots, e.g. ":1.42" becomes "1_42".
    static QString sender(const QDBusMessage& m) {
        return m.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    }
    // Sends Response from the request object; this fake uses 1 for the cancelled case and 0
    // otherwise.
    void respond(const QDBusConnection& c, const QString& path, uint response,
                 const QVariantMap& results) {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        c.send(signal);
    }
    void record(const QString& line) {
        QMutexLocker lock(&m_mutex);
        m_calls.append(line);
    }

    // Returns true once it has replied itself; false leaves any other member to FakeDBusService.
    bool handle(const QDBusMessage& m, const QDBusConnection& c) {
        if (m.member() == QLatin1String("Close")) {
            record(QStringLiteral("Close"));
            c.send(m.createReply());
            return true;
        }
        if (m.member() == QLatin1String("CreateSession")) {
            record(QStringLiteral("CreateSession"));
            // handle_token names the request object and session_handle_token names the session
            // object, both taken from the options in argument 0.
            const auto options = qdbus_cast<QVariantMap>(m.arguments().value(0));
            const QString token = options.value(QStringLiteral("handle_token")).toString();
            const QString sessionToken =
                options.value(QStringLiteral("session_handle_token")).toString();
            if (sessionAnswer == SessionAnswer::noInterface) {
                // An xdg-desktop-portal whose backends offer no global shortcuts.
                c.send(m.createErrorReply(QDBusError::UnknownInterface,
                                          QStringLiteral("No such interface")));
                return true;
            }
            if (sessionAnswer == SessionAnswer::error) {
                c.send(m.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotAllowed"),
                                          QStringLiteral("Global shortcuts are not allowed here")));
                return true;
            }
            // Builds the request path from the caller and its token, e.g. sender ":1.42" with
            // token "t1" gives "/org/freedesktop/portal/desktop/request/1_42/t1".
            const QString request = kDesktopPath + "/request/" + sender(m) + "/" + token;
            // The reply carrying the request path goes out before the Response signal on that
            // path.
            c.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            // A cancelled request records no session, so m_session stays empty.
            if (sessionAnswer == SessionAnswer::cancelled) {
                respond(c, request, 1, {});
                return true;
            }
            const QString session = kDesktopPath + "/session/" + sender(m) + "/" + sessionToken;
            {
                QMutexLocker lock(&m_mutex);
                m_session = session;
            }
            respond(c, request, 0, {{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (m.member() == QLatin1String("BindShortcuts")) {
            QStringList parts;
            // Argument 1 is a(sa{sv}) and arrives as a QDBusArgument, so it is read by hand as an
            // array of id and properties pairs.
            const QDBusArgument shortcuts = m.arguments().value(1).value<QDBusArgument>();
            shortcuts.beginArray();
            while (!shortcuts.atEnd()) {
                QString id;
                QVariantMap properties;
                shortcuts.beginStructure();
                shortcuts >> id >> properties;
                shortcuts.endStructure();
                parts.append(id + "|" + properties.value("description").toString() + "|" +
                             properties.value("preferred_trigger").toString());
            }
            shortcuts.endArray();
            // A handle other than the one CreateSession produced is marked " (wrong session)", so
            // any comparison of calls() catches it.
            const bool rightSession =
                m.arguments().value(0).value<QDBusObjectPath>().path() == session();
            record(QStringLiteral("BindShortcuts ") + parts.join(',') +
                   (rightSession ? "" : " (wrong session)"));
            // BindShortcuts carries its handle_token in argument 3, not argument 0.
            const auto options = qdbus_cast<QVariantMap>(m.arguments().value(3));
            const QString request = kDesktopPath + "/request/" + sender(m) + "/" +
                                    options.value(QStringLiteral("handle_token")).toString();
            c.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            // Binding always succeeds, with empty results.
            respond(c, request, 0, {});
            return true;
        }
        return false;
    }

    // Guards m_calls and m_session, written by handle() and read by the test through calls() and
    // session().
    mutable QMutex m_mutex;
    QStringList m_calls;
    QString m_session;
};

// Builds a bridge on the session bus connection; statuses and events collect its callbacks in the
// order they fire.
struct Rig {
    BundleFixture bundle;
    std::unique_ptr<PushToTalkBridge> bridge;
    QList<Status> statuses;
    QStringList events;

    // The default is an enabled bundle; disabledBuildNeverCallsThePortal passes the disabled one
    // instead.
    explicit Rig(const QJsonObject& info = BundleFixture::enabled())
        : bundle(info) {
        bridge = std::make_unique<PushToTalkBridge>(
            QStringLiteral("K7Q2M9XD"),
            std::make_unique<XdgGlobalShortcutsPortal>(QDBusConnection::sessionBus()),
            *bundle.info);
        // The partner name becomes part of the shortcut description, as "Amarel · Anna" in
        // joinsThroughThePortal.
        bridge->setPartnerName(QStringLiteral("Anna"));
        bridge->onStatus = [this](const Status& s) { statuses.append(s); };
        bridge->onBeginTransmitting = [this] { events.append(QStringLiteral("begin")); };
        bridge->onEndTransmitting = [this] { events.append(QStringLiteral("end")); };
    }
};
} // namespace

class TestGlobalShortcuts : public QObject {
    Q_OBJECT
private slots:
    void joinsThroughThePortal();
    void shortcutBeginsAndEnds();
    void closedSessionLeavesTheChannel();
    void failedSession_data();
    void failedSession();
    void noPortalOnThisDesktop();
    void disabledBuildNeverCallsThePortal();
};

void TestGlobalShortcuts::joinsThroughThePortal() {
    FakePortal portal;
    QVERIFY(portal.service.start());
    Rig rig;
    rig.bridge->start();
    // Plain QCOMPARE: starting must be reported synchronously inside start(), before any bus
    // answer.
    QCOMPARE(rig.statuses, QList<Status>{Status::starting()});
    QTRY_COMPARE(rig.statuses, (QList<Status>{Status::starting(), Status::joined()}));
    QCOMPARE(portal.calls(), (QStringList{"CreateSession",
                                          QString::fromUtf8("BindShortcuts talk|Amarel \u00B7 Anna|"
                                                            "CTRL+ALT+space")}));
    // The session is closed when the bridge goes away.
    rig.bridge.reset();
    // The third recorded call is the Close that the bridge's destruction sends.
    QTRY_COMPARE(portal.calls().size(), 3);
    QCOMPARE(portal.calls().last(), QStringLiteral("Close"));
}

void TestGlobalShortcuts::shortcutBeginsAndEnds() {
    FakePortal portal;
    QVERIFY(portal.service.start());
    Rig rig;
    rig.bridge->start();
    QTRY_COMPARE(rig.bridge->status(), Status::joined());
    // Another shortcut id or another session is not ours.
    portal.emitShortcut("Activated", QStringLiteral("other"));
    // Right id, but for a session path this portal never made, so it must be ignored like "other".
    portal.emitShortcut("Activated", QStringLiteral("talk"), kDesktopPath + "/session/x/y");
    portal.emitShortcut("Activated", QStringLiteral("talk"));
    // The signals arrive in order, so by the time "begin" appears the two ignored signals have
    // already been handled without adding an event.
    QTRY_COMPARE(rig.events, QStringList{"begin"});
    portal.emitShortcut("Deactivated", QStringLiteral("talk"));
    QTRY_COMPARE(rig.events, (QStringList{"begin", "end"}));
    // The program's own button is granted at once while joined.
    QVERIFY(rig.bridge->requestBeginTransmitting());
    QTRY_COMPARE(rig.events, (QStringList{"begin", "end", "begin"}));
    rig.bridge->stopTransmitting();
    QTRY_COMPARE(rig.events, (QStringList{"begin", "end", "begin", "end"}));
}

// After the portal closes the session, the bridge reports failed("left"), refuses the button and
// ignores later shortcut signals; qWait gives a stray Activated time to arrive.
void TestGlobalShortcuts::closedSessionLeavesTheChannel() {
    FakePortal portal;
    QVERIFY(portal.service.start());
    Rig rig;
    rig.bridge->start();
    QTRY_COMPARE(rig.bridge->status(), Status::joined());
    portal.closeSession();
    QTRY_COMPARE(rig.statuses.last(), Status::failed("left"));
    QVERIFY(!rig.bridge->requestBeginTransmitting());
    portal.emitShortcut("Activated", QStringLiteral("talk"));
    QTest::qWait(100);
    QVERIFY(rig.events.isEmpty());
}

// Each row pairs a SessionAnswer, stored as int, with the failure text the bridge must report for
// it.
void TestGlobalShortcuts::failedSession_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("error reply") << int(FakePortal::SessionAnswer::error)
                                 << "Global shortcuts are not allowed here";
    QTest::newRow("no GlobalShortcuts interface")
        << int(FakePortal::SessionAnswer::noInterface)
        << "This desktop's portal has no global shortcuts; use the talk button in Amarel";
    QTest::newRow("cancelled") << int(FakePortal::SessionAnswer::cancelled)
                               << "The desktop's global shortcuts request was cancelled";
}

void TestGlobalShortcuts::failedSession() {
    QFETCH(int, answer);
    QFETCH(QString, text);
    FakePortal portal;
    portal.sessionAnswer = FakePortal::SessionAnswer(answer);
    QVERIFY(portal.service.start());
    Rig rig;
    rig.bridge->start();
    QTRY_COMPARE(rig.statuses, (QList<Status>{Status::starting(), Status::failed(text)}));
    // Waits 50 ms more to make sure no further status follows the failure, and BindShortcuts is
    // never called.
    QTest::qWait(50);
    QCOMPARE(rig.statuses.size(), 2);
    QCOMPARE(portal.calls(), QStringList{"CreateSession"});
    QVERIFY(!rig.bridge->requestBeginTransmitting());
}

// No FakePortal is started, so nothing answers CreateSession; the failure text must still point
// the user to the talk button.
void TestGlobalShortcuts::noPortalOnThisDesktop() {
    Rig rig;
    rig.bridge->start();
    QTRY_COMPARE(rig.statuses.size(), 2);
    QCOMPARE(rig.statuses.last().kind, Status::Kind::failed);
    QVERIFY2(rig.statuses.last().text.startsWith(QStringLiteral("No desktop portal answers")),
             qPrintable(rig.statuses.last().text));
    QVERIFY(rig.statuses.last().text.contains(QStringLiteral("talk button")));
    QVERIFY(!rig.bridge->requestBeginTransmitting());
}

// With a disabled bundle the bridge reports disabled and, even after 100 ms, makes no portal call.
void TestGlobalShortcuts::disabledBuildNeverCallsThePortal() {
    FakePortal portal;
    QVERIFY(portal.service.start());
    Rig rig(BundleFixture::disabled());
    rig.bridge->start();
    QTest::qWait(100);
    QCOMPARE(rig.statuses, QList<Status>{Status::disabled()});
    QVERIFY(portal.calls().isEmpty());
}

QTEST_GUILESS_MAIN(TestGlobalShortcuts)
#include "tst_globalshortcuts.moc"

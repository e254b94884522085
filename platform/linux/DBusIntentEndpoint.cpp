// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/DBusIntentEndpoint.h"

#include "platform/IntentBridge.h"
#include "platform/Profile.h"
#include "shared/Intents.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <cstdio>

namespace amarel {
namespace {

// Serves the program's intents and instance requests on the session bus, and sends them from a
// second launch. publishIntents() builds one DBusIntentEndpoint parented to the application and
// copies in the show, open and quit callbacks stored by setInstanceRequests(). It then exports the
// endpoint at objectPath and claims the profile's name from instanceBusName(). runIntentCommand()
// and handToRunningInstance() are the calling side: they address that same name, path and
// interface, never auto-start the service, and block for at most callTimeoutMs.
// setInstanceRequests() must run before publishIntents(), because the callbacks are copied only
// once.
Q_LOGGING_CATEGORY(lcIntents, "amarel.intents")

// A live instance answers at once; this only bounds a hung one.
constexpr int callTimeoutMs = 5000;

// Command-line errors go to stderr with an "amarel:" prefix and are flushed at once, apart from
// the logging categories.
void printError(const QString& text) {
    std::fprintf(stderr, "amarel: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// Held until publishIntents() copies them into the endpoint it creates; setting them later does
// not reach an endpoint that is already published.
struct InstanceRequests {
    std::function<void()> show;
    std::function<void(const QString&)> open;
    std::function<void()> quit;
};

// A function-local static, so the holder exists on first use whatever the order of static
// initialisation.
InstanceRequests& instanceRequests() {
    static InstanceRequests requests;
    return requests;
}

} // namespace

// Claims the plain serviceName whatever the current profile is; publishIntents() uses the
// profile-specific overload instead.
bool DBusIntentEndpoint::publish(QDBusConnection connection, QString* error) {
    return publish(connection, serviceName, error);
}

bool DBusIntentEndpoint::publish(QDBusConnection connection, const QString& busName,
                                 QString* error) {
    // Stores the reason only when the caller gave a place for it, and yields false so that each
    // failure path is a single return.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!connection.isConnected())
        return fail(QStringLiteral("no session bus"));
    if (!connection.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return fail(QStringLiteral("the object path %1 is taken").arg(objectPath));
    // When the name is owned elsewhere, the object registration is undone, so a failed publish
    // leaves the connection without this object.
    if (!connection.registerService(busName)) {
        connection.unregisterObject(objectPath);
        return fail(QStringLiteral("another instance holds %1").arg(busName));
    }
    return true;
}

// The same two names that runIntentCommand() accepts; the Perform slot relies on the false result
// to reply with an error.
bool DBusIntentEndpoint::perform(const QString& name) {
    if (name == QLatin1String("heartbeat"))
        SendHeartbeatIntent().perform();
    else if (name == QLatin1String("speaker"))
        ToggleSpeakerIntent().perform();
    else
        return false;
    return true;
}

void DBusIntentEndpoint::SendHeartbeat() {
    SendHeartbeatIntent().perform();
}

void DBusIntentEndpoint::ToggleSpeaker() {
    ToggleSpeakerIntent().perform();
}

// sendErrorReply comes from QDBusContext and answers the caller of this bus-invoked slot, whose
// blocking call then sees an ErrorMessage.
void DBusIntentEndpoint::Perform(const QString& name) {
    if (!perform(name))
        sendErrorReply(errorUnknownIntent,
                       QStringLiteral("unknown intent \"%1\" (heartbeat, speaker)").arg(name));
}

void DBusIntentEndpoint::Show() {
    if (onShow)
        onShow();
}

// Unlike Show, a missing callback is reported to the caller as NotSupported, so the sender learns
// that nothing ended.
void DBusIntentEndpoint::Quit() {
    if (onQuit)
        onQuit();
    else
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("this instance cannot quit"));
}

// Without an open callback the URL is dropped and only the window is raised, if a show callback
// exists; with neither, the call succeeds and does nothing.
void DBusIntentEndpoint::Open(const QString& url) {
    if (onOpen)
        onOpen(url);
    else if (onShow)
        onShow();
}

// An empty profile directory keeps serviceName. Any other directory gets a suffix made from the
// first 4 bytes of its SHA-256 as 8 hex digits, so each profile has its own name. For example, a
// digest starting 3f a0 1c 9e gives serviceName + ".p3fa01c9e".
QString instanceBusName(const Profile& profile) {
    if (profile.directory().isEmpty())
        return DBusIntentEndpoint::serviceName;
    const QByteArray digest =
        QCryptographicHash::hash(profile.directory().toUtf8(), QCryptographicHash::Sha256);
    // An element of a bus name must not start with a digit.
    return DBusIntentEndpoint::serviceName + QStringLiteral(".p") +
           QString::fromLatin1(digest.left(4).toHex());
}

void setInstanceRequests(std::function<void()> show, std::function<void(const QString&)> open,
                         std::function<void()> quit) {
    instanceRequests() = {std::move(show), std::move(open), std::move(quit)};
}

// Once an endpoint is published, later calls return true without touching the bus; a failed
// attempt leaves the static null, so a later call tries again.
bool publishIntents() {
    static DBusIntentEndpoint* endpoint = nullptr;
    if (endpoint)
        return true;
    // Parented to the application so that it lives until the program ends; a QCoreApplication must
    // already exist.
    auto* candidate = new DBusIntentEndpoint(QCoreApplication::instance());
    candidate->onShow = instanceRequests().show;
    candidate->onOpen = instanceRequests().open;
    candidate->onQuit = instanceRequests().quit;
    QString error;
    if (!candidate->publish(QDBusConnection::sessionBus(), instanceBusName(Profile::current()),
                            &error)) {
        qCWarning(lcIntents) << "intents are not reachable from other processes:" << error;
        delete candidate;
        return false;
    }
    endpoint = candidate;
    return true;
}

// Exit codes: 0 when the instance replied, 1 when the bus or the instance failed, and 2 for an
// unknown name, which is rejected before the bus is touched.
int runIntentCommand(const QString& name) {
    QString method;
    if (name == QLatin1String("heartbeat"))
        method = QStringLiteral("SendHeartbeat");
    else if (name == QLatin1String("speaker"))
        method = QStringLiteral("ToggleSpeaker");
    else {
        printError(
            QStringLiteral("unknown intent \"%1\"; use --intent heartbeat or --intent speaker")
                .arg(name));
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        printError(QStringLiteral("no session bus to reach a running Amarel: %1")
                       .arg(bus.lastError().message()));
        return 1;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        instanceBusName(Profile::current()), DBusIntentEndpoint::objectPath,
        DBusIntentEndpoint::interfaceName, method);
    // The program is never started for an intent; it must already run.
    message.setAutoStartService(false);
    // A timeout also comes back as an error reply and ends in the generic message below.
    const QDBusMessage reply = bus.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return 0;
    // With auto-start off, either error name means that no process owns the profile's bus name.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        printError(QStringLiteral("Amarel is not running; start it first"));
    else
        printError(QStringLiteral("the intent did not reach Amarel: %1").arg(reply.errorMessage()));
    return 1;
}

// An empty URL asks for Show, and any other URL is the only argument to Open; false covers both a
// missing session bus and a missing or failing instance.
bool handToRunningInstance(const QString& url) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        instanceBusName(Profile::current()), DBusIntentEndpoint::objectPath,
        DBusIntentEndpoint::interfaceName,
        url.isEmpty() ? QStringLiteral("Show") : QStringLiteral("Open"));
    if (!url.isEmpty())
        message << url;
    message.setAutoStartService(false);
    return bus.call(message, QDBus::Block, callTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/XdgGlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QRandomGenerator>

namespace amarel {

namespace {
Q_LOGGING_CATEGORY(lcPortal, "amarel.device")

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// One (sa{sv}) of BindShortcuts: the shortcut's id and its description and trigger.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Marshals one shortcut as a structure of its id and property map, the (sa{sv}) form.
QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& shortcut) {
    arg.beginStructure();
    arg << shortcut.id << shortcut.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& shortcut) {
    arg.beginStructure();
    arg >> shortcut.id >> shortcut.properties;
    arg.endStructure();
    return arg;
}

// Response 1 means the user cancelled. Any other non-zero code is reported with its number.
QString responseText(uint response) {
    // 1: the user cancelled; 2: the interaction ended some other way.
    return response == 1
               ? QStringLiteral("The desktop's global shortcuts request was cancelled")
               : QStringLiteral("The desktop refused a global shortcuts session (response %1)")
                     .arg(response);
}

QString callFailureText(const QDBusError& error) {
    // Errors that mean no portal is reachable, and errors that mean the portal lacks
    // GlobalShortcuts, get texts telling the user to fall back to the talk button.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
        return QStringLiteral("No desktop portal answers on this desktop (%1); use the talk "
                              "button in Amarel")
            .arg(error.message());
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownObject:
        return QStringLiteral("This desktop's portal has no global shortcuts; use the talk "
                              "button in Amarel");
    default:
        // When the error has no message, its D-Bus error name is shown instead.
        return error.message().isEmpty() ? error.name() : error.message();
    }
}
} // namespace
} // namespace amarel

// The metatype declaration sits at global scope, where Q_DECLARE_METATYPE has to be used.
Q_DECLARE_METATYPE(amarel::PortalShortcut)

namespace amarel {

XdgGlobalShortcutsPortal::XdgGlobalShortcutsPortal(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus) {
    // Both the struct and its list are registered, so QVariant::fromValue(shortcuts) marshals as
    // a(sa{sv}) in BindShortcuts.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

XdgGlobalShortcutsPortal::~XdgGlobalShortcutsPortal() {
    // An open session is closed on the way out. The call is asynchronous and its reply is not
    // awaited.
    if (!m_session.isEmpty()) {
        m_bus.asyncCall(QDBusMessage::createMethodCall(kService, m_session, kSessionInterface,
                                                       QStringLiteral("Close")));
    }
}

QString XdgGlobalShortcutsPortal::newToken(const char* prefix) const {
    // The token is the prefix followed by a random 32-bit number in hex digits.
    return QString::fromLatin1(prefix) +
           QString::number(QRandomGenerator::global()->generate(), 16);
}

QString XdgGlobalShortcutsPortal::requestPath(const QString& token) const {
    // The handle is .../request/SENDER/TOKEN, SENDER being the unique name without ':' and
    // with '.' as '_'.
    QString sender = m_bus.baseService();
    // The unique name `:1.42` becomes `1_42`.
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0)
        .replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void XdgGlobalShortcutsPortal::request(const QString& method, const QVariantList& arguments,
                                       const QString& token, const char* slot,
                                       std::function<void(const QString&)> callFailed) {
    // `handle` refers to a member, which keeps the lambda's reference capture valid for this
    // object's lifetime. A second request of the same kind overwrites the stored path.
    QString& handle =
        method == QLatin1String("CreateSession") ? m_sessionRequestPath : m_bindRequestPath;
    handle = requestPath(token);
    // Subscribing before the call is sent means a Response that comes back at once is not missed.
    m_bus.connect(kService, handle, kRequestInterface, QStringLiteral("Response"), this, slot);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, &handle, slot, callFailed](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                // When the call itself fails, no Response will come, so the subscription is
                // dropped and the failure text goes to `callFailed`.
                if (reply.isError()) {
                    m_bus.disconnect(kService, handle, kRequestInterface,
                                     QStringLiteral("Response"), this, slot);
                    callFailed(callFailureText(reply.error()));
                    return;
                }
                const QString answered = reply.value().path();
                // When the returned handle differs from the one predicted, the subscription moves
                // to it and the member is updated, so the response slot disconnects the right
                // path.
                if (answered != handle) {
                    // A portal older than 0.9 chooses its own handle.
                    m_bus.disconnect(kService, handle, kRequestInterface,
                                     QStringLiteral("Response"), this, slot);
                    handle = answered;
                    m_bus.connect(kService, handle, kRequestInterface, QStringLiteral("Response"),
                                  this, slot);
                }
            });
}

void XdgGlobalShortcutsPortal::createSession() {
    // Clearing the flag lets this attempt report exactly one outcome.
    m_answered = false;
    if (!m_bus.isConnected()) {
        // The failure is queued so the handler runs after createSession() returns, as a real
        // asynchronous answer would.
        QMetaObject::invokeMethod(
            this, [this] { failSession(QStringLiteral("No session bus: no desktop portal")); },
            Qt::QueuedConnection);
        return;
    }
    const QString token = newToken("amarel_");
    const QVariantMap options{
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("session_handle_token"), newToken("amarel_session_")}};
    // The options carry both the request handle token, which fixes the Response path, and a token
    // for the session handle.
    request(QStringLiteral("CreateSession"), {options}, token,
            SLOT(sessionResponse(uint, QVariantMap)),
            [this](const QString& text) { failSession(text); });
}

void XdgGlobalShortcutsPortal::failSession(const QString& text) {
    // Only the first outcome is reported. A later failure or a duplicate Response is dropped.
    if (m_answered)
        return;
    m_answered = true;
    qCInfo(lcPortal) << "global shortcuts session failed:" << text;
    if (m_handlers.sessionCreated)
        m_handlers.sessionCreated(text);
}

void XdgGlobalShortcutsPortal::sessionResponse(uint response, const QVariantMap& results) {
    // Each request answers once, so the subscription is removed before anything else, even when
    // the outcome was already reported.
    m_bus.disconnect(kService, m_sessionRequestPath, kRequestInterface, QStringLiteral("Response"),
                     this, SLOT(sessionResponse(uint, QVariantMap)));
    if (m_answered)
        return;
    if (response != 0) {
        failSession(responseText(response));
        return;
    }
    // Documented as a string; some portals send an object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                     : handle.toString();
    if (m_session.isEmpty()) {
        failSession(QStringLiteral("The desktop portal gave no session"));
        return;
    }
    // Activated, Deactivated and Closed are subscribed before success is reported, so a handler
    // that binds at once sees no gap.
    watchSession();
    m_answered = true;
    if (m_handlers.sessionCreated)
        m_handlers.sessionCreated(QString());
}

void XdgGlobalShortcutsPortal::watchSession() {
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                  SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("Deactivated"), this,
                  SLOT(deactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    m_bus.connect(kService, m_session, kSessionInterface, QStringLiteral("Closed"), this,
                  SLOT(sessionClosed(QVariantMap)));
}

void XdgGlobalShortcutsPortal::bindTalkShortcut(const QString& description) {
    // Without an open session there is nothing to bind to, and the call is ignored.
    if (m_session.isEmpty())
        return;
    const QString token = newToken("amarel_bind_");
    const QList<PortalShortcut> shortcuts{
        {QString::fromLatin1(shortcutId),
         {{QStringLiteral("description"), description},
          {QStringLiteral("preferred_trigger"), QString::fromLatin1(preferredTrigger)}}}};
    // The arguments are the session path, the shortcut list, an empty parent-window string and the
    // options holding the handle token.
    const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(m_session)),
                                 QVariant::fromValue(shortcuts), QString(),
                                 QVariantMap{{QStringLiteral("handle_token"), token}}};
    request(QStringLiteral("BindShortcuts"), arguments, token,
            SLOT(bindResponse(uint, QVariantMap)), [](const QString& text) {
                qCInfo(lcPortal) << "binding the talk shortcut failed:" << text;
            });
}

void XdgGlobalShortcutsPortal::bindResponse(uint response, const QVariantMap&) {
    m_bus.disconnect(kService, m_bindRequestPath, kRequestInterface, QStringLiteral("Response"),
                     this, SLOT(bindResponse(uint, QVariantMap)));
    if (response != 0) {
        qCInfo(lcPortal) << "binding the talk shortcut failed:" << responseText(response);
        return;
    }
    // `bound` fires only on response 0.
    if (m_handlers.bound)
        m_handlers.bound();
}

void XdgGlobalShortcutsPortal::activated(const QDBusObjectPath& session, const QString& id,
                                         qulonglong, const QVariantMap&) {
    // Presses from other sessions or other shortcut ids are ignored.
    if (session.path() == m_session && id == QLatin1String(shortcutId) && m_handlers.activated)
        m_handlers.activated();
}

void XdgGlobalShortcutsPortal::deactivated(const QDBusObjectPath& session, const QString& id,
                                           qulonglong, const QVariantMap&) {
    if (session.path() == m_session && id == QLatin1String(shortcutId) && m_handlers.deactivated)
        m_handlers.deactivated();
}

void XdgGlobalShortcutsPortal::sessionClosed(const QVariantMap&) {
    qCInfo(lcPortal) << "global shortcuts session closed by the desktop";
    // The session is cleared, so bindTalkShortcut() does nothing until a new session exists.
    // Activated and Deactivated stay subscribed, but no session path matches the empty one.
    m_bus.disconnect(kService, m_session, kSessionInterface, QStringLiteral("Closed"), this,
                     SLOT(sessionClosed(QVariantMap)));
    m_session.clear();
    if (m_handlers.closed)
        m_handlers.closed();
}

std::unique_ptr<PushToTalkPortal> PushToTalkPortal::createDefault() {
    // The default portal talks on the session bus, where the desktop portal lives.
    return std::make_unique<XdgGlobalShortcutsPortal>(QDBusConnection::sessionBus());
}

} // namespace amarel

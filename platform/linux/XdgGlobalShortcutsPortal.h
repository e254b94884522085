// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/PushToTalkPortal.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

namespace amarel {

// The XDG desktop portal's GlobalShortcuts interface as the system push-to-talk channel: a
// session, one bound "talk" shortcut whose press and release are the system's begin and end
// of a transmission. Requests answer through org.freedesktop.portal.Request::Response on a
// handle path that is subscribed before the call is made.
class XdgGlobalShortcutsPortal final : public QObject, public PushToTalkPortal {
    Q_OBJECT
public:
    static constexpr const char* shortcutId = "talk";
    // Free on the common desktops (GNOME, Plasma, Phosh); the user may bind another key.
    static constexpr const char* preferredTrigger = "CTRL+ALT+space";

    explicit XdgGlobalShortcutsPortal(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                      QObject* parent = nullptr);
    ~XdgGlobalShortcutsPortal() override;

    void createSession() override;
    void bindTalkShortcut(const QString& description) override;

private slots:
    void sessionResponse(uint response, const QVariantMap& results);
    void bindResponse(uint response, const QVariantMap& results);
    void activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                   const QVariantMap& options);
    void deactivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                     const QVariantMap& options);
    void sessionClosed(const QVariantMap& details);

private:
    // Subscribes `slot` to Response on the request handle for `token`, calls, and moves the
    // subscription when an old portal answers with another handle.
    void request(const QString& method, const QVariantList& arguments, const QString& token,
                 const char* slot, std::function<void(const QString&)> callFailed);
    QString requestPath(const QString& token) const;
    QString newToken(const char* prefix) const;
    void failSession(const QString& text);
    void watchSession();

    QDBusConnection m_bus;
    QString m_sessionRequestPath;
    QString m_bindRequestPath;
    QString m_session;
    bool m_answered = false;
};

} // namespace amarel

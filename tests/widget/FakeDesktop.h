// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tests/device/FakeDBusService.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QMutex>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

// A notification server as desktops run it (ids from 1, replaces_id kept), recording calls.
class FakeNotificationServer {
public:
    // One Notify call as the server received it: `replaces` is the caller's replaces_id and `id`
    // is the id the server answered with, so a test can tell a fresh notice from a replacement.
    struct Notice {
        uint replaces = 0;
        uint id = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };

    // The handler lambda captures `this`. `m_service` is declared last, so it is constructed after
    // the lists and mutex that `handle()` uses and destroyed before them.
    FakeNotificationServer()
        : m_service(QStringLiteral("org.freedesktop.Notifications"), path(), QString(),
                    [this](const QDBusMessage& message, const QDBusConnection& connection) {
                        return handle(message, connection);
                    }) {}

    bool start() { return m_service.start(); }

    // Returns a copy taken under `m_mutex`, the same lock `handle()` holds while appending, so a
    // test reads whole entries and never a half-recorded one.
    QList<Notice> notices() const {
        QMutexLocker lock(&m_mutex);
        return m_notices;
    }
    QList<uint> closed() const {
        QMutexLocker lock(&m_mutex);
        return m_closed;
    }
    // Emits `ActionInvoked(id, action)` as a click by the user would. The id is not checked
    // against the ids the server has issued.
    void invokeAction(uint id, const QString& action) {
        emitSignal(QStringLiteral("ActionInvoked"), {id, action});
    }
    // The next notification gets this action (or, empty, a close by the user) before the
    // answer that tells the caller its id: a fast click as our process sees it.
    void actBeforeAnswering(const QString& action) {
        // This is a one-shot setting: `handle()` reads and clears the flag for the very next
        // Notify, and the later calls get no early action.
        QMutexLocker lock(&m_mutex);
        m_earlyAction = action;
        m_actEarly = true;
    }
    // reason 2: the user dismissed it.
    void closeByUser(uint id) { emitSignal(QStringLiteral("NotificationClosed"), {id, 2u}); }

private:
    static QString path() { return QStringLiteral("/org/freedesktop/Notifications"); }

    // The signal carries the path and interface of the real server, so match rules that listen to
    // that server also receive it.
    void emitSignal(const QString& name, const QVariantList& arguments) {
        m_service.run([&](QDBusConnection& connection) {
            QDBusMessage signal = QDBusMessage::createSignal(
                path(), QStringLiteral("org.freedesktop.Notifications"), name);
            signal.setArguments(arguments);
            connection.send(signal);
        });
    }

    // Answers Notify and CloseNotification. It returns true once it has replied and false for any
    // other call or argument count.
    bool handle(const QDBusMessage& message, const QDBusConnection& connection) {
        const QVariantList args = message.arguments();
        // Notify takes eight arguments: app name, replaces_id, icon, summary, body, actions, hints
        // and timeout. The app name and the icon are not recorded.
        if (message.member() == QLatin1String("Notify") && args.size() == 8) {
            Notice notice;
            notice.replaces = args[1].toUInt();
            notice.summary = args[3].toString();
            notice.body = args[4].toString();
            notice.actions = args[5].toStringList();
            // The hints arrive as an a{sv} QDBusArgument and not as a ready QVariantMap, so they
            // are demarshalled here.
            notice.hints = qdbus_cast<QVariantMap>(args[6].value<QDBusArgument>());
            notice.timeout = args[7].toInt();
            std::optional<QString> early;
            {
                QMutexLocker lock(&m_mutex);
                // A nonzero replaces_id is answered with the same id and leaves the counter alone.
                // Otherwise the counter gives the next id. Example: two fresh notices get 1 and 2,
                // and a later replace of 1 gets 1 again, so the next fresh notice gets 3.
                notice.id = notice.replaces != 0 ? notice.replaces : ++m_lastId;
                m_notices.append(notice);
                // `std::exchange` reads the flag and clears it in one step under the lock, so only
                // one notification gets the early action.
                if (std::exchange(m_actEarly, false))
                    early = m_earlyAction;
            }
            // The early signal is sent before the reply on the send at the end of this branch. The
            // caller therefore sees the action or close for an id it has not yet been told.
            if (early) {
                QDBusMessage signal = QDBusMessage::createSignal(
                    path(), QStringLiteral("org.freedesktop.Notifications"),
                    early->isEmpty() ? QStringLiteral("NotificationClosed")
                                     : QStringLiteral("ActionInvoked"));
                // An empty action means a close by the user, reason 2. Any other string is sent as
                // the action key.
                if (early->isEmpty())
                    signal << notice.id << 2u;
                else
                    signal << notice.id << *early;
                connection.send(signal);
            }
            connection.send(message.createReply(notice.id));
            return true;
        }
        // The reply goes out before `NotificationClosed`, reason 3 (closed by a call), just as a
        // desktop answers the caller before it announces the close.
        if (message.member() == QLatin1String("CloseNotification") && args.size() == 1) {
            {
                QMutexLocker lock(&m_mutex);
                m_closed.append(args[0].toUInt());
            }
            connection.send(message.createReply());
            QDBusMessage signal =
                QDBusMessage::createSignal(path(), QStringLiteral("org.freedesktop.Notifications"),
                                           QStringLiteral("NotificationClosed"));
            signal << args[0].toUInt() << 3u;
            connection.send(signal);
            return true;
        }
        return false;
    }

    mutable QMutex m_mutex;
    QList<Notice> m_notices;
    QList<uint> m_closed;
    // Zero means no id has been issued yet, so the first `++` yields 1.
    uint m_lastId = 0;
    QString m_earlyAction;
    bool m_actEarly = false;
    FakeDBusService m_service;
};

// The program on the bus: its intent methods and its window's activation, recording which ran.
class FakeProgram {
public:
    // The handler accepts calls only on the Intents and org.freedesktop.Application interfaces. It
    // records each method name and answers with an empty reply.
    FakeProgram()
        : m_service(QStringLiteral("org.amarel.Amarel"), QStringLiteral("/org/amarel/Amarel"),
                    QString(), [this](const QDBusMessage& message, const QDBusConnection& bus) {
                        // Calls on other interfaces go unrecorded and unanswered here, because the
                        // handler returns false for them.
                        if (message.interface() != QLatin1String("org.amarel.Amarel.Intents") &&
                            message.interface() != QLatin1String("org.freedesktop.Application"))
                            return false;
                        {
                            QMutexLocker lock(&m_mutex);
                            m_calls.append(message.member());
                        }
                        // The empty reply lets a caller that blocks on the call go on without
                        // waiting for its timeout.
                        bus.send(message.createReply());
                        return true;
                    }) {}

    bool start() { return m_service.start(); }
    void stop() { m_service.stop(); }
    // Method names in the order they arrived, with repeats kept, so a test can check both which
    // intents ran and how often.
    QStringList calls() const {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
    FakeDBusService m_service;
};

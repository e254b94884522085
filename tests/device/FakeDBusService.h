// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DBusThread.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>

// A QDBusVirtualObject hosted in a DBusThread, so that the code under test can call it from
// the main thread without deadlocking. The handler runs in that thread.
class FakeDBusService : public QDBusVirtualObject {
public:
    using Handler = std::function<bool(const QDBusMessage&, const QDBusConnection&)>;

    FakeDBusService(QString service, QString path, QString introspection, Handler handler)
        : m_service(std::move(service))
        , m_path(std::move(path))
        , m_introspection(std::move(introspection))
        , m_handler(std::move(handler)) {}

    ~FakeDBusService() override { stop(); }

    // Connects, registers the object under every path below `path` and takes the name.
    bool start() {
        moveToThread(m_bus.thread());
        return m_bus.start([this](QDBusConnection& connection) {
            return connection.registerVirtualObject(m_path, this, QDBusConnection::SubPath) &&
                   connection.registerService(m_service);
        });
    }

    void stop() {
        m_bus.stop([this](QDBusConnection& connection) {
            connection.unregisterService(m_service);
            connection.unregisterObject(m_path, QDBusConnection::UnregisterTree);
            DBusThread::moveToMainThread(this);
        });
    }

    // Gives up the bus name and takes it again (a restart of the service).
    void reregister() {
        m_bus.run([this](QDBusConnection& connection) {
            connection.unregisterService(m_service);
            connection.registerService(m_service);
        });
    }

    // Runs `fn` in the service's thread with its connection (to emit signals).
    void run(const DBusThread::Step& fn) { m_bus.run(fn); }

    QString introspect(const QString&) const override { return m_introspection; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable")) {
            const QString xml =
                QStringLiteral("<node>") + m_introspection + QStringLiteral("</node>");
            connection.send(message.createReply(xml));
            return true;
        }
        return m_handler(message, connection);
    }

private:
    QString m_service;
    QString m_path;
    QString m_introspection;
    Handler m_handler;
    DBusThread m_bus{QStringLiteral("fake-") + m_service};
};

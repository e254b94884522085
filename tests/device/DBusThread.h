// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

// A thread of its own with its own session-bus connection, for a service that the test's
// thread calls with blocking calls: served in the same thread, such a call would never be
// answered. Everything given to it runs in that thread and waits until done.
class DBusThread {
public:
    using Step = std::function<void(QDBusConnection&)>;

    explicit DBusThread(QString connectionName)
        : m_name(std::move(connectionName)) {
        m_context->moveToThread(&m_thread);
    }
    // Owners stop it first, with their own teardown.
    ~DBusThread() { stop(); }

    QThread* thread() { return &m_thread; }

    // Starts the thread, connects and runs `setup` there; its result.
    bool start(const std::function<bool(QDBusConnection&)>& setup) {
        m_thread.start();
        bool ok = false;
        run([&](QDBusConnection& connection) {
            connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name);
            ok = setup(connection);
        });
        return ok;
    }

    // Runs `teardown` in the thread, disconnects and ends the thread; nothing when not started.
    void stop(const Step& teardown = {}) {
        if (!m_thread.isRunning())
            return;
        run([&](QDBusConnection& connection) {
            if (teardown)
                teardown(connection);
            QDBusConnection::disconnectFromBus(m_name);
        });
        m_thread.quit();
        m_thread.wait();
    }

    void run(const Step& step) {
        QMetaObject::invokeMethod(
            m_context.get(), [&] { step(m_connection); }, Qt::BlockingQueuedConnection);
    }

    // Moves `object` back to the application's thread; from a step, before it is destroyed
    // there.
    static void moveToMainThread(QObject* object) {
        object->moveToThread(QCoreApplication::instance()->thread());
    }

private:
    QString m_name;
    QThread m_thread;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    QDBusConnection m_connection{QString()};
};

#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <functional>

// Hosts a QDBusVirtualObject on its own connection in its own thread, so that the code under
// test can call it from the main thread without deadlocking. `handle` runs in that thread.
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
        m_thread.start();
        moveToThread(&m_thread);
        bool ok = false;
        QSemaphore done;
        QMetaObject::invokeMethod(this, [&] {
            m_connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                         QStringLiteral("fake-") + m_service);
            ok = m_connection.registerVirtualObject(m_path, this, QDBusConnection::SubPath) &&
                 m_connection.registerService(m_service);
            done.release();
        });
        done.acquire();
        return ok;
    }

    void stop() {
        if (!m_thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_connection.unregisterService(m_service);
                m_connection.unregisterObject(m_path, QDBusConnection::UnregisterTree);
                QDBusConnection::disconnectFromBus(QStringLiteral("fake-") + m_service);
                // Back to the main thread, which destroys it.
                moveToThread(QCoreApplication::instance()->thread());
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // Gives up the bus name and takes it again (a restart of the service).
    void reregister() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_connection.unregisterService(m_service);
                m_connection.registerService(m_service);
            },
            Qt::BlockingQueuedConnection);
    }

    // Runs `fn` in the service's thread with its connection (to emit signals).
    void run(std::function<void(QDBusConnection&)> fn) {
        QMetaObject::invokeMethod(
            this, [this, fn] { fn(m_connection); }, Qt::BlockingQueuedConnection);
    }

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
    QThread m_thread;
    QDBusConnection m_connection{QString()};
};

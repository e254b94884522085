// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/testing/VirtualClock.h"
#include "protocol/Msg.h"
#include "server/RelayServer.h"
#include "server/SqliteMessageStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <memory>
#include <sys/socket.h>

namespace amarel::testing {

inline constexpr int kWaitMs = 10000;

inline QByteArray secretOf(char digit) {
    return QByteArray(64, digit);
}

inline QUrl roomUrl(const QUrl& base, const QString& code, char role, const QByteArray& secret) {
    return QUrl(base.toString() + QStringLiteral("/room/") + code + QStringLiteral("/ws?role=") +
                QLatin1Char(role) + QStringLiteral("&secret=") + QString::fromLatin1(secret));
}

inline QByteArray note(const QString& id, const QString& text, bool store = true) {
    Msg msg(QStringLiteral("note"));
    msg.id = id;
    msg.text = text;
    if (store)
        msg.store = true;
    msg.ts = 1767268800.5;
    return msg.encode();
}

// Like QTest::qWaitFor, but it goes on as soon as any event was handled instead of napping
// 10 ms between rounds: the relay and its clients share this thread.
template <class Predicate> bool spinUntil(Predicate predicate, int timeoutMs = kWaitMs) {
    QDeadlineTimer deadline(timeoutMs);
    QTimer heartbeat;
    heartbeat.start(5);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// A relay member built on QWebSocket that records everything it receives.
class TestClient : public QObject {
public:
    TestClient() {
        m_socket.setMaxAllowedIncomingMessageSize(8 * 1024 * 1024);
        connect(&m_socket, &QWebSocket::textMessageReceived, this,
                [this](const QString& text) { texts.append(text.toUtf8()); });
        connect(&m_socket, &QWebSocket::binaryMessageReceived, this,
                [this](const QByteArray& frame) { binaries.append(frame); });
        connect(&m_socket, &QWebSocket::disconnected, this, [this] {
            closed = true;
            closeCode = int(m_socket.closeCode());
        });
    }

    bool open(const QUrl& url) {
        closed = false;
        m_socket.open(url);
        return spinUntil(
                   [this] { return m_socket.state() == QAbstractSocket::ConnectedState || closed; },
                   kWaitMs) &&
               m_socket.state() == QAbstractSocket::ConnectedState;
    }
    // Opens and waits for the relay's "welcome".
    bool join(const QUrl& url) { return open(url) && waitForTexts(1); }

    bool waitForTexts(int count) {
        return spinUntil([&] { return texts.size() >= count; }, kWaitMs);
    }
    bool waitForBinaries(int count) {
        return spinUntil([&] { return binaries.size() >= count; }, kWaitMs);
    }
    bool waitClosed() {
        return spinUntil([&] { return closed; }, kWaitMs);
    }

    // Round trip through the relay: everything the relay queued for us before it is in `texts`
    // once the pong is there.
    bool sync() {
        const int before = int(texts.size());
        m_socket.sendTextMessage(QStringLiteral("ping"));
        if (!spinUntil(
                [&] { return texts.size() > before && texts.last() == QByteArrayLiteral("pong"); },
                kWaitMs))
            return false;
        texts.removeLast();
        return true;
    }

    void sendText(const QByteArray& utf8) { m_socket.sendTextMessage(QString::fromUtf8(utf8)); }
    void sendBinary(const QByteArray& frame) { m_socket.sendBinaryMessage(frame); }
    void close() {
        m_socket.close(QWebSocketProtocol::CloseCodeGoingAway);
        waitClosed();
    }

    std::optional<Msg> msg(int index) const {
        return index < texts.size() ? Msg::decode(texts[index]) : std::nullopt;
    }
    QStringList types() const {
        QStringList out;
        for (const QByteArray& text : texts) {
            const std::optional<Msg> m = Msg::decode(text);
            out.append(m ? m->t : QString::fromUtf8(text));
        }
        return out;
    }
    QWebSocket& socket() { return m_socket; }

    QList<QByteArray> texts;
    QList<QByteArray> binaries;
    bool closed = false;
    int closeCode = 0;

private:
    QWebSocket m_socket;
};

// The HTTP side of an upgrade, on a bare TCP socket.
struct RawResponse {
    int status = 0;
    QByteArray bytes;
};

inline QByteArray upgradeRequest(const QByteArray& target, const QByteArray& extraHeaders = {},
                                 bool upgradeHeaders = true) {
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (upgradeHeaders) {
        request += "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    }
    return request + extraHeaders + "\r\n";
}

// Sends `request` and reads until the server closes the connection (refusals) or the head of
// a 101 response is complete.
inline RawResponse rawExchange(quint16 port, const QByteArray& request,
                               const QHostAddress& from = {}) {
    RawResponse response;
    QTcpSocket socket;
    // Another loopback address (127.0.0.x) stands for another client machine.
    if (!from.isNull())
        socket.bind(from);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kWaitMs))
        return response;
    socket.write(request);
    (void)spinUntil(
        [&] {
            response.bytes += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState ||
                   (response.bytes.startsWith("HTTP/1.1 101") &&
                    response.bytes.contains("\r\n\r\n"));
        },
        kWaitMs);
    response.bytes += socket.readAll();
    const QList<QByteArray> statusLine =
        response.bytes.left(response.bytes.indexOf("\r\n")).split(' ');
    if (statusLine.size() >= 2)
        response.status = statusLine[1].toInt();
    return response;
}

// Messages of the unmasked frames a server sends: each text message, "<close>" for a close
// frame and "<pong>" for a pong. Stops at an incomplete frame. Fragmented messages are not
// expected from the relay.
inline QList<QByteArray> serverFrames(const QByteArray& bytes) {
    QList<QByteArray> out;
    qsizetype at = 0;
    while (at + 2 <= bytes.size()) {
        const int opcode = bytes[at] & 0x0F;
        quint64 length = quint8(bytes[at + 1]) & 0x7F;
        qsizetype header = 2;
        if (length == 126) {
            if (at + 4 > bytes.size())
                break;
            length = (quint64(quint8(bytes[at + 2])) << 8) | quint8(bytes[at + 3]);
            header = 4;
        } else if (length == 127) {
            if (at + 10 > bytes.size())
                break;
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | quint8(bytes[at + 2 + i]);
            header = 10;
        }
        if (at + header + qsizetype(length) > bytes.size())
            break;
        const QByteArray payload = bytes.mid(at + header, qsizetype(length));
        if (opcode == 1)
            out.append(payload);
        else if (opcode == 8)
            out.append(QByteArrayLiteral("<close>"));
        else if (opcode == 10)
            out.append(QByteArrayLiteral("<pong>"));
        at += header + qsizetype(length);
    }
    return out;
}

// A member that completes the upgrade and then never reads again.
class SilentMember {
public:
    bool open(quint16 port, const QByteArray& target, const QHostAddress& from = {}) {
        // QTcpSocket would otherwise keep reading into an unbounded buffer of its own; a small
        // kernel buffer makes the relay feel the stall sooner.
        m_socket.setReadBufferSize(16 * 1024);
        if (!from.isNull())
            m_socket.bind(from);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (!m_socket.waitForConnected(kWaitMs))
            return false;
        m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16 * 1024);
        m_socket.write(upgradeRequest(target));
        return spinUntil([&] { return m_socket.peek(4096).contains("\r\n\r\n"); }, kWaitMs) &&
               m_socket.peek(12) == "HTTP/1.1 101";
    }
    QTcpSocket& socket() { return m_socket; }
    // Ends the connection with a TCP reset, dropping whatever it never read.
    void reset() {
        const linger hard{1, 0};
        ::setsockopt(int(m_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        m_socket.abort();
    }

private:
    QTcpSocket m_socket;
};

// One masked frame as a client sends it; `final` false leaves its message unfinished.
inline QByteArray clientFrame(int opcode, const QByteArray& payload, bool final = true) {
    QByteArray frame;
    frame.append(char((final ? 0x80 : 0x00) | opcode));
    const quint64 size = quint64(payload.size());
    if (size < 126) {
        frame.append(char(0x80 | size));
    } else if (size <= 0xFFFF) {
        frame.append(char(0x80 | 126));
        frame.append(char(size >> 8));
        frame.append(char(size & 0xFF));
    } else {
        frame.append(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((size >> shift) & 0xFF));
    }
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    frame.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ mask[i % 4]));
    return frame;
}

// The status code of the first close frame among the unmasked frames a server sent after its
// upgrade response; 0 when there is none yet.
inline int serverCloseCode(const QByteArray& afterHead) {
    qsizetype at = 0;
    while (at + 2 <= afterHead.size()) {
        const int opcode = afterHead[at] & 0x0F;
        qsizetype length = quint8(afterHead[at + 1]) & 0x7F;
        qsizetype header = 2;
        if (length == 126) {
            if (at + 4 > afterHead.size())
                return 0;
            length = (qsizetype(quint8(afterHead[at + 2])) << 8) | quint8(afterHead[at + 3]);
            header = 4;
        } else if (length == 127) {
            if (at + 10 > afterHead.size())
                return 0;
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | quint8(afterHead[at + 2 + i]);
            header = 10;
        }
        if (at + header + length > afterHead.size())
            return 0;
        if (opcode == 8 && length >= 2)
            return (quint8(afterHead[at + header]) << 8) | quint8(afterHead[at + header + 1]);
        at += header + length;
    }
    return 0;
}

// A relay's Asio loop sharing the test's thread: whenever the test turns the Qt loop, the relay
// handles what is ready.
class AsioPump {
public:
    AsioPump() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { pump(); });
        m_timer.start(1);
    }
    boost::asio::io_context& io() { return m_io; }

private:
    void pump() {
        if (m_io.stopped())
            m_io.restart();
        // While the relay has work, the next turn comes at once.
        m_timer.setInterval(m_io.poll() > 0 ? 0 : 1);
    }

    boost::asio::io_context m_io{1};
    QTimer m_timer;
};

// An in-process relay on a loopback port, with its store in a temporary folder and time on a
// virtual clock.
class RelayFixture {
public:
    explicit RelayFixture(RelayServer::Config config = {})
        : m_config(config) {}
    ~RelayFixture() { stop(); }

    bool start() {
        if (!m_store.open(m_dir.filePath(QStringLiteral("relay.sqlite"))))
            return false;
        m_server = std::make_unique<RelayServer>(m_pump.io(), m_store, m_config, clock);
        return m_server->listen(QHostAddress::LocalHost, m_port);
    }
    // Stops gracefully and closes the store, keeping the port for a restart.
    void stop() {
        if (!m_server)
            return;
        m_port = m_server->port();
        QSignalSpy stopped(m_server.get(), &RelayServer::stopped);
        m_server->stop();
        if (stopped.isEmpty())
            stopped.wait(kWaitMs);
        m_server.reset();
        m_store.close();
    }
    bool restart() {
        stop();
        return start();
    }

    RelayServer& server() { return *m_server; }
    // Read once the store's thread has run every call made so far.
    MessageStore& store() {
        if (m_server)
            m_server->storeWorker().waitIdle();
        return m_store;
    }
    QUrl url(const QString& code, char role, const QByteArray& secret) const {
        return roomUrl(m_server->baseUrl(), code, role, secret);
    }
    quint16 port() const { return m_server->port(); }

    VirtualClock clock;

private:
    AsioPump m_pump;
    RelayServer::Config m_config;
    QTemporaryDir m_dir;
    SqliteMessageStore m_store;
    std::unique_ptr<RelayServer> m_server;
    quint16 m_port = 0;
};

} // namespace amarel::testing

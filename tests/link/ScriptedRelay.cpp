// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScriptedRelay.h"

#include <memory>

// The probe binds port 0 so the system picks a free local port, keeps that number and closes
// again, so that setMode can bind the real servers to the same port in every mode; if the probe
// cannot listen, m_port stays 0.
ScriptedRelay::ScriptedRelay(Mode mode) {
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, 0))
        m_port = probe.serverPort();
    probe.close();
    // Both servers are connected once here: setMode only closes and reopens the same server
    // objects, so these connections hold across every mode change.
    QObject::connect(&m_webSockets, &QWebSocketServer::newConnection, this,
                     [this] { acceptWebSocket(); });
    QObject::connect(&m_tcp, &QTcpServer::newConnection, this, [this] { acceptTcp(); });
    setMode(mode);
}

// Both servers are closed first, so at most one of them listens on the shared port; Refuse leaves
// both closed, so a client's connection is refused. The result is that of listen, false when the
// port cannot be bound again.
bool ScriptedRelay::setMode(Mode mode) {
    m_webSockets.close();
    m_tcp.close();
    m_mode = mode;
    switch (mode) {
    case Mode::Refuse:
        return true;
    case Mode::Accept:
        return m_webSockets.listen(QHostAddress::LocalHost, m_port);
    case Mode::CloseHandshake:
    case Mode::Hang:
    case Mode::Answer:
        // These three modes share the plain TCP server; acceptTcp tells them apart by m_mode.
        return m_tcp.listen(QHostAddress::LocalHost, m_port);
    }
    // Reached only for a value outside the enum, which binds nothing.
    return false;
}

QUrl ScriptedRelay::url(const QString& pathAndQuery) const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

void ScriptedRelay::acceptWebSocket() {
    // Loops until no connection is pending, since one newConnection signal can stand for several.
    while (QWebSocket* socket = m_webSockets.nextPendingConnection()) {
        // The index is taken before the append so the disconnected handler writes into the slot of
        // this socket; sockets, requestUrls and closeCodes stay parallel lists.
        const qsizetype index = sockets.size();
        sockets.append(socket);
        requestUrls.append(socket->requestUrl());
        closeCodes.append(-1);
        // The relay side takes messages up to 64 MiB, so it does not refuse what a client sends.
        socket->setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
        QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                         [this, socket](const QString& text) {
                             texts.append(text);
                             // Only the exact text "ping" is counted; every text is recorded in
                             // texts first, so an onText handler already finds it there.
                             if (text == QLatin1String("ping"))
                                 ++pings;
                             if (onText)
                                 onText(socket, text);
                         });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                         [this](const QByteArray& bytes) { binaries.append(bytes); });
        QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket, index] {
            // The code is copied before deleteLater, because once the socket is deleted its
            // QPointer entry in sockets reads null.
            closeCodes[index] = socket->closeCode();
            socket->deleteLater();
        });
    }
}

void ScriptedRelay::acceptTcp() {
    while (QTcpSocket* socket = m_tcp.nextPendingConnection()) {
        ++tcpAccepted;
        // The connection is closed at once, before any upgrade reply, so the client sees its
        // socket close during the handshake.
        if (m_mode == Mode::CloseHandshake) {
            socket->close();
            socket->deleteLater();
        } else if (m_mode == Mode::Answer) {
            // Once the request head is in, the way a relay refuses a room.
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
                head->append(socket->readAll());
                if (!head->contains("\r\n\r\n"))
                    return;
                // With answerStatus 403 the reply begins "HTTP/1.1 403 Refused", has an empty
                // body, and the socket then disconnects.
                socket->write("HTTP/1.1 " + QByteArray::number(answerStatus) +
                              " Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        } else {
            // Hang keeps the socket without reading or answering, so the client's upgrade never
            // completes.
            m_hanging.append(socket);
        }
    }
}

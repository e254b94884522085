// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>

// A relay on 127.0.0.1 whose behaviour each test scripts. The port stays the same across
// modes, so a client keeps one URL while the relay refuses, hangs or accepts.
class ScriptedRelay : public QObject {
public:
    enum class Mode {
        Refuse,         // nothing listens: the connection is refused
        Accept,         // a WebSocket server; answers only what `onText` answers
        CloseHandshake, // accepts TCP and closes it before the upgrade
        Hang,           // accepts TCP and never answers the upgrade
        Answer,         // answers the upgrade request with `answerStatus` and closes
    };

    explicit ScriptedRelay(Mode mode = Mode::Accept);
    // False when the port could not be bound again.
    bool setMode(Mode mode);
    QUrl url(const QString& pathAndQuery = QStringLiteral(
                 "/room/ABCDEFGH/ws?role=a&secret="
                 "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef")) const;

    // Server side of every accepted WebSocket, oldest first.
    QList<QPointer<QWebSocket>> sockets;
    QList<QUrl> requestUrls;
    // Close code each socket saw from the client; -1 while it is open.
    QList<int> closeCodes;
    QStringList texts;
    QList<QByteArray> binaries;
    int pings = 0;
    int tcpAccepted = 0;
    int answerStatus = 403;
    // Called for every text that arrives, with the socket it came on.
    std::function<void(QWebSocket*, const QString&)> onText;

    QWebSocket* last() const { return sockets.isEmpty() ? nullptr : sockets.last().data(); }

private:
    void acceptWebSocket();
    void acceptTcp();

    Mode m_mode = Mode::Refuse;
    quint16 m_port = 0;
    QWebSocketServer m_webSockets{QStringLiteral("scripted relay"),
                                  QWebSocketServer::NonSecureMode};
    QTcpServer m_tcp;
    QList<QTcpSocket*> m_hanging;
};

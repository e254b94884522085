// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>
#include <memory>

namespace amarel::e2e {

// Stands between the members and the real relay, as any relay operator could: forwards each
// member's connection to the relay unchanged and keeps every message a member sent, as it saw
// it. `alterText` may change a member's text message on its way (a tampering relay); `inject`
// hands a member a message of the relay's own making, as if its partner had sent it.
class RecordingRelay final : public QObject {
public:
    struct Seen {
        QString role;
        bool binary = false;
        QByteArray bytes;
    };

    explicit RecordingRelay(QUrl upstream)
        : m_upstream(std::move(upstream))
        , m_server(QStringLiteral("recording"), QWebSocketServer::NonSecureMode) {
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] { accept(); });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl url() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort()));
    }

    QList<Seen> seen;
    std::function<QString(const QString& role, const QString& text)> alterText;

    // To the member of that role on its newest connection; false when it has none open.
    bool inject(const QString& role, const QByteArray& bytes, bool binary = false) {
        for (auto it = m_links.crbegin(); it != m_links.crend(); ++it) {
            Link& link = **it;
            if (link.role != role || link.member->state() != QAbstractSocket::ConnectedState)
                continue;
            send(*link.member, binary, bytes);
            return true;
        }
        return false;
    }

private:
    struct Link {
        std::unique_ptr<QWebSocket> member;
        std::unique_ptr<QWebSocket> relay;
        QList<std::pair<bool, QByteArray>> waiting;
        QString role;
    };

    void accept() {
        m_links.append(std::make_shared<Link>());
        Link* link = m_links.last().get();
        link->member.reset(m_server.nextPendingConnection());
        link->relay = std::make_unique<QWebSocket>();
        link->relay->setMaxAllowedIncomingMessageSize(4194304);
        const QUrl request = link->member->requestUrl();
        const QString role = QUrlQuery(request).queryItemValue(QStringLiteral("role"));
        link->role = role;
        QUrl target = m_upstream;
        target.setPath(request.path());
        target.setQuery(request.query());
        QWebSocket* member = link->member.get();
        QWebSocket* relay = link->relay.get();
        QObject::connect(member, &QWebSocket::textMessageReceived, this,
                         [this, link, role](const QString& text) {
                             seen.append({role, false, text.toUtf8()});
                             const QString out = alterText ? alterText(role, text) : text;
                             forward(*link, false, out.toUtf8());
                         });
        QObject::connect(member, &QWebSocket::binaryMessageReceived, this,
                         [this, link, role](const QByteArray& bytes) {
                             seen.append({role, true, bytes});
                             forward(*link, true, bytes);
                         });
        QObject::connect(relay, &QWebSocket::connected, this, [link] {
            for (const auto& [binary, bytes] : std::exchange(link->waiting, {}))
                send(*link->relay, binary, bytes);
        });
        QObject::connect(relay, &QWebSocket::textMessageReceived, member,
                         [member](const QString& text) { member->sendTextMessage(text); });
        QObject::connect(relay, &QWebSocket::binaryMessageReceived, member,
                         [member](const QByteArray& bytes) { member->sendBinaryMessage(bytes); });
        QObject::connect(relay, &QWebSocket::disconnected, member, [member] { member->close(); });
        QObject::connect(member, &QWebSocket::disconnected, relay, [relay] { relay->close(); });
        relay->open(target);
    }

    static void send(QWebSocket& socket, bool binary, const QByteArray& bytes) {
        if (binary)
            socket.sendBinaryMessage(bytes);
        else
            socket.sendTextMessage(QString::fromUtf8(bytes));
    }

    void forward(Link& link, bool binary, const QByteArray& bytes) {
        if (link.relay->state() == QAbstractSocket::ConnectedState)
            send(*link.relay, binary, bytes);
        else
            link.waiting.append({binary, bytes});
    }

    QUrl m_upstream;
    QWebSocketServer m_server;
    QList<std::shared_ptr<Link>> m_links;
};

} // namespace amarel::e2e

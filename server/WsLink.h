// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/RequestHead.h"

#include <QByteArray>
#include <QHostAddress>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/system/error_code.hpp>
#include <functional>
#include <memory>
#include <string>

namespace amarel {

class Admission;

// The loop's own executor type rather than the type-erased default: copying and destroying an
// erased executor cost several percent of the relay's time per message.
using LoopExecutor = boost::asio::io_context::executor_type;
using TcpSocket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, LoopExecutor>;
using TcpAcceptor = boost::asio::basic_socket_acceptor<boost::asio::ip::tcp, LoopExecutor>;

// Where a link reports the outcome of its WebSocket operations.
class LinkOwner {
public:
    // `complete`: `in` holds a whole message; otherwise only what has arrived of one so far.
    virtual void linkRead(const boost::system::error_code& ec, bool text, bool complete) = 0;
    virtual void linkWritten(const boost::system::error_code& ec) = 0;
    virtual void linkPinged() = 0;
    // A ping or pong frame from the peer.
    virtual void linkControl() = 0;
    // The peer's close frame arrived; the closing handshake and the read's end follow.
    virtual void linkPeerClosing() = 0;

protected:
    ~LinkOwner() = default;
};

// One client connection, over TCP or TLS: first the HTTP request head, judged by the relay
// itself, then the WebSocket. Pending operations hold the link alive; results go to `owner`
// while it is set.
class WsLink : public std::enable_shared_from_this<WsLink> {
public:
    using Step = std::function<void(const boost::system::error_code&)>;

    explicit WsLink(LoopExecutor executor)
        : executor(std::move(executor)) {}
    virtual ~WsLink();

    // Before the upgrade.
    virtual void handshakeTls(Step done) = 0;
    // Gives what arrives to `head`.
    virtual void readHead(Step done) = 0;
    // Writes an HTTP response and ends the connection.
    virtual void answerAndClose(HttpResponse response) = 0;
    // Completes the upgrade asked for in `head`, which the relay has already checked.
    virtual void accept(Step done) = 0;

    // After the upgrade, at most one of each at a time. read() adds what arrives of a message
    // to `in`, the whole message or a part of it; write() sends `out`.
    virtual void read() = 0;
    virtual void write(bool binary) = 0;
    virtual void ping() = 0;
    virtual void close(quint16 code, const std::string& reason) = 0;
    // While corked, written messages are gathered and go to the socket together on uncork()
    // (or once they fill a write).
    virtual void cork() = 0;
    virtual void uncork() = 0;
    // Written messages taken by the link and not yet in the socket.
    virtual qint64 bufferedBytes() const = 0;
    // Ends the connection at once; pending operations complete with an error.
    virtual void abort() = 0;
    // Before the upgrade, with nothing pending: gives up the plain TCP socket so that another
    // loop can carry on with it; -1 when the link cannot part with it (TLS).
    virtual int releaseSocket(boost::asio::ip::tcp& protocol) = 0;

    // Counts the connection against its address for exactly as long as the link lives.
    void lease(std::shared_ptr<Admission> admission, QHostAddress address);
    const QHostAddress& peer() const { return m_peer; }
    // Keeps `object` (the TLS context the link was made with) alive as long as the link.
    void keep(std::shared_ptr<void> object) { m_kept = std::move(object); }
    // Runs `fn` when the link is gone, whatever became of the connection.
    void whenGone(std::function<void()> fn) { m_gone = std::move(fn); }

    LoopExecutor executor;
    LinkOwner* owner = nullptr;
    RequestHead head;
    boost::beast::flat_buffer in;
    QByteArray out;

private:
    std::shared_ptr<void> m_kept;
    std::function<void()> m_gone;
    std::shared_ptr<Admission> m_admission;
    QHostAddress m_peer;
};

} // namespace amarel

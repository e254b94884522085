// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/CorkedStream.h"
#include "server/Session.h"
#include "server/UpgradeRequest.h"
#include "server/WsLink.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <type_traits>

namespace amarel {

// A WsLink on Beast's WebSocket stream over `Raw`: a TCP socket, or a TLS stream on one, with
// a layer between them that gathers a burst of messages into one write.
template <class Raw> class BeastLink final : public WsLink {
    struct Made {};

public:
    static constexpr bool kTls = std::is_same_v<Raw, boost::asio::ssl::stream<TcpSocket>>;

    // The only way to make one, whatever path the connection takes (accepted here, or handed
    // over by another loop): the gathering layer's writes hold the link alive, so that a
    // member leaving while one is in flight does not free the link under it.
    // `more`: what the TLS stream wants beside the socket.
    template <class... More>
    static std::shared_ptr<BeastLink> make(TcpSocket socket, More&&... more) {
        auto link =
            std::make_shared<BeastLink>(Made{}, std::move(socket), std::forward<More>(more)...);
        link->m_ws.next_layer().anchor(link);
        return link;
    }

    template <class... More>
    BeastLink(Made, TcpSocket socket, More&&... more)
        : WsLink(socket.get_executor())
        , m_ws(std::move(socket), std::forward<More>(more)...) {
        namespace websocket = boost::beast::websocket;
        m_ws.read_message_max(std::size_t(kMaxMessageBytes));
        m_ws.auto_fragment(false);
        m_ws.control_callback([this](websocket::frame_type kind, boost::beast::string_view) {
            if (!owner)
                return;
            if (kind == websocket::frame_type::close)
                owner->linkPeerClosing();
            else
                owner->linkControl();
        });
    }

    void handshakeTls(Step done) override {
        if constexpr (kTls) {
            m_ws.next_layer().next_layer().async_handshake(
                boost::asio::ssl::stream_base::server,
                [self = shared_from_this(),
                 done = std::move(done)](const boost::system::error_code& ec) { done(ec); });
        } else {
            done({});
        }
    }

    void readHead(Step done) override {
        constexpr std::size_t kChunk = 2048;
        m_ws.next_layer().async_read_some(head.prepare(kChunk),
                                          [self = shared_from_this(), done = std::move(done)](
                                              const boost::system::error_code& ec, std::size_t n) {
                                              self->head.commit(n);
                                              done(ec);
                                          });
    }

    void answerAndClose(HttpResponse response) override {
        auto kept = std::make_shared<HttpResponse>(std::move(response));
        boost::beast::http::async_write(
            m_ws.next_layer(), *kept,
            [self = shared_from_this(), kept](const boost::system::error_code&, std::size_t) {
                self->abort();
            });
    }

    void accept(Step done) override {
        m_ws.async_accept(head.request(), [self = shared_from_this(), done = std::move(done)](
                                              const boost::system::error_code& ec) {
            self->head.clear();
            done(ec);
        });
    }

    void read() override {
        // Part by part, so that a message begun and never finished is seen while it waits.
        m_ws.async_read_some(
            in, 0,
            [this, self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                if (owner)
                    owner->linkRead(ec, m_ws.got_text(), m_ws.is_message_done());
            });
    }

    void write(bool binary) override {
        m_ws.binary(binary);
        m_ws.async_write(
            boost::asio::const_buffer(out.constData(), std::size_t(out.size())),
            [this, self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                if (owner)
                    owner->linkWritten(ec);
            });
    }

    void ping() override {
        m_ws.async_ping({}, [this, self = shared_from_this()](const boost::system::error_code&) {
            if (owner)
                owner->linkPinged();
        });
    }

    void close(quint16 code, const std::string& reason) override {
        m_ws.async_close(boost::beast::websocket::close_reason(
                             boost::beast::websocket::close_code(code), reason),
                         [self = shared_from_this()](const boost::system::error_code&) {});
    }

    void cork() override { m_ws.next_layer().cork(); }
    void uncork() override { m_ws.next_layer().uncork(); }
    qint64 bufferedBytes() const override { return qint64(m_ws.next_layer().bufferedBytes()); }

    void abort() override {
        boost::system::error_code ignored;
        boost::beast::get_lowest_layer(m_ws).close(ignored);
    }

    int releaseSocket(boost::asio::ip::tcp& protocol) override {
        if constexpr (kTls) {
            return -1;
        } else {
            TcpSocket& socket = m_ws.next_layer().next_layer();
            boost::system::error_code ec;
            const boost::asio::ip::tcp::endpoint local = socket.local_endpoint(ec);
            if (ec)
                return -1;
            protocol = local.protocol();
            const int fd = socket.release(ec);
            return ec ? -1 : fd;
        }
    }

private:
    boost::beast::websocket::stream<CorkedStream<Raw>> m_ws;
};

} // namespace amarel

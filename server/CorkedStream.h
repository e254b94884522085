// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <cassert>
#include <functional>
#include <memory>
#include <string>

namespace amarel {

// A stream between Beast's WebSocket and the socket that can gather several messages into one
// write: while corked, what is written is copied aside and written at once when uncorked or
// when it reaches kGatherBytes. Otherwise writes go straight to the socket.
template <class Next> class CorkedStream {
public:
    using executor_type = typename Next::executor_type;
    static constexpr std::size_t kGatherBytes = 64 * 1024;

    template <class... Args>
    explicit CorkedStream(Args&&... args)
        : m_next(std::forward<Args>(args)...) {}

    executor_type get_executor() noexcept { return m_next.get_executor(); }
    Next& next_layer() noexcept { return m_next; }
    const Next& next_layer() const noexcept { return m_next; }
    // What owns this stream; each flush in flight holds it alive. Set once, when the owner is
    // made: a flush without it would outlive a stream freed under its write.
    void anchor(std::weak_ptr<void> owner) { m_owner = std::move(owner); }

    template <class Buffers, class Handler> void async_read_some(const Buffers& b, Handler&& h) {
        m_next.async_read_some(b, std::forward<Handler>(h));
    }

    template <class Buffers, class Handler> void async_write_some(const Buffers& b, Handler&& h) {
        const std::size_t size = boost::asio::buffer_size(b);
        if (m_flushing) {
            // One write at a time comes from above; it waits for the flush and then goes on.
            auto handler = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(h));
            m_deferred = [this, b, handler] { async_write_some(b, std::move(*handler)); };
            return;
        }
        // Nothing to gather with, or too large to be worth a copy: straight to the socket.
        if (m_error || (m_gathered.empty() && (!m_corked || size >= kGatherBytes))) {
            if (m_error) {
                boost::asio::post(get_executor(), [h = std::forward<Handler>(h),
                                                   ec = m_error]() mutable { h(ec, 0); });
                return;
            }
            m_next.async_write_some(b, std::forward<Handler>(h));
            return;
        }
        if (!m_gathered.empty() && m_gathered.size() + size > kGatherBytes) {
            flush();
            async_write_some(b, std::forward<Handler>(h));
            return;
        }
        const std::size_t at = m_gathered.size();
        m_gathered.resize(at + size);
        boost::asio::buffer_copy(boost::asio::buffer(m_gathered.data() + at, size), b);
        if (!m_corked)
            flush();
        boost::asio::post(get_executor(),
                          [h = std::forward<Handler>(h), size]() mutable { h({}, size); });
    }

    void cork() { m_corked = true; }
    void uncork() {
        m_corked = false;
        flush();
    }
    // Bytes taken from above and not yet handed to the socket in full.
    std::size_t bufferedBytes() const { return m_gathered.size() + m_sending.size(); }
    // Runs `then` once everything gathered has gone out (or failed).
    void whenFlushed(std::function<void()> then) {
        m_corked = false;
        flush();
        if (!m_flushing)
            then();
        else
            m_afterFlush = std::move(then);
    }

private:
    void flush() {
        if (m_flushing || m_gathered.empty())
            return;
        // A stream nobody anchored would be freed under this write by its last owner.
        assert(!m_owner.expired());
        m_sending.swap(m_gathered);
        m_flushing = true;
        boost::asio::async_write(
            m_next, boost::asio::buffer(m_sending),
            [this, owner = m_owner.lock()](const boost::system::error_code& ec, std::size_t) {
                m_flushing = false;
                m_sending.clear();
                if (ec)
                    m_error = ec;
                if (!m_corked || m_gathered.size() >= kGatherBytes)
                    flush();
                if (!m_flushing && m_deferred)
                    std::exchange(m_deferred, {})();
                if (!m_flushing && m_afterFlush)
                    std::exchange(m_afterFlush, {})();
            });
    }

    Next m_next;
    std::weak_ptr<void> m_owner;
    std::string m_gathered;
    std::string m_sending;
    std::function<void()> m_deferred;
    std::function<void()> m_afterFlush;
    boost::system::error_code m_error;
    bool m_corked = false;
    bool m_flushing = false;
};

// The closing handshake's last frame leaves before the connection is shut down.
template <class Next, class Handler>
void async_teardown(boost::beast::role_type role, CorkedStream<Next>& stream, Handler&& handler) {
    auto held = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler));
    stream.whenFlushed([role, &stream, held] {
        using boost::beast::async_teardown;
        using boost::beast::websocket::async_teardown;
        async_teardown(role, stream.next_layer(), std::move(*held));
    });
}

template <class Next>
void teardown(boost::beast::role_type role, CorkedStream<Next>& stream,
              boost::system::error_code& ec) {
    using boost::beast::teardown;
    using boost::beast::websocket::teardown;
    teardown(role, stream.next_layer(), ec);
}

} // namespace amarel

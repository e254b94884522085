// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace amarel {

using HttpRequest = boost::beast::http::request<boost::beast::http::empty_body>;
// Every answer the relay gives over plain HTTP: refusals and the health check.
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

inline constexpr qsizetype kMaxRequestHeadBytes = 8192;

// A connection's request head as it arrives, read once by Beast's parser, within
// kMaxRequestHeadBytes up to and including the empty line.
class RequestHead {
public:
    enum class State { incomplete, complete, malformed, tooLarge };

    RequestHead();
    RequestHead(RequestHead&&) noexcept;
    RequestHead& operator=(RequestHead&&) noexcept;
    ~RequestHead();

    // Room for up to `size` more bytes; commit() then says how many arrived.
    boost::asio::mutable_buffer prepare(std::size_t size);
    State commit(std::size_t arrived);
    // prepare() and commit() for bytes already at hand.
    State take(std::string_view bytes);

    State state() const { return m_state; }
    // Once complete, until clear().
    const HttpRequest& request() const;
    // Frees the bytes and the parsed request once the upgrade no longer needs them.
    void clear();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::empty_body>;

    std::string m_bytes;
    std::size_t m_size = 0;
    std::size_t m_parsed = 0; // taken by the parser
    std::unique_ptr<Parser> m_parser;
    State m_state = State::incomplete;
};

} // namespace amarel

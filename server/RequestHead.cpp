// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/RequestHead.h"

#include <boost/beast/http/error.hpp>
#include <cstring>

namespace amarel {

namespace http = boost::beast::http;

RequestHead::RequestHead()
    : m_parser(std::make_unique<Parser>()) {
    m_parser->header_limit(std::uint32_t(kMaxRequestHeadBytes));
}

RequestHead::RequestHead(RequestHead&&) noexcept = default;
RequestHead& RequestHead::operator=(RequestHead&&) noexcept = default;
RequestHead::~RequestHead() = default;

boost::asio::mutable_buffer RequestHead::prepare(std::size_t size) {
    m_bytes.resize(m_size + size);
    return boost::asio::buffer(m_bytes.data() + m_size, size);
}

RequestHead::State RequestHead::commit(std::size_t arrived) {
    m_size += arrived;
    m_bytes.resize(m_size);
    if (m_state != State::incomplete || !m_parser)
        return m_state;
    // The parser takes what it could parse; the rest is shown to it again with what follows.
    // Beast's own limit counts each call's bytes alone, so the whole head is measured here.
    const auto limit = std::size_t(kMaxRequestHeadBytes);
    boost::system::error_code ec;
    m_parsed +=
        m_parser->put(boost::asio::buffer(m_bytes.data() + m_parsed, m_size - m_parsed), ec);
    if (ec == http::error::need_more)
        m_state = m_size >= limit ? State::tooLarge : State::incomplete;
    else if (ec == http::error::header_limit)
        m_state = State::tooLarge;
    else if (ec)
        m_state = State::malformed;
    else if (!m_parser->is_header_done())
        m_state = State::incomplete;
    else
        m_state = m_parsed > limit ? State::tooLarge : State::complete;
    return m_state;
}

RequestHead::State RequestHead::take(std::string_view bytes) {
    std::memcpy(prepare(bytes.size()).data(), bytes.data(), bytes.size());
    return commit(bytes.size());
}

const HttpRequest& RequestHead::request() const {
    return m_parser->get();
}

void RequestHead::clear() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_size = 0;
    m_parsed = 0;
    m_parser.reset();
}

} // namespace amarel

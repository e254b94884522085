// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"

#include <boost/asio/io_context.hpp>

namespace amarel {

// Wall time and timers on an Asio loop: the relay's clock outside tests. Its timers fire on the
// thread that runs the io_context.
class AsioClock final : public Clock {
public:
    explicit AsioClock(boost::asio::io_context& io)
        : m_io(io) {}

    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<Timer> createTimer() override;

private:
    boost::asio::io_context& m_io;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/AsioClock.h"

#include <boost/asio/steady_timer.hpp>

namespace amarel {
namespace {

class AsioTimer final : public Timer {
public:
    explicit AsioTimer(boost::asio::io_context& io)
        : m_timer(io) {}
    // The timer's own destruction cancels a pending wait, and unlike cancel() cannot throw.
    ~AsioTimer() override { m_state->owner = nullptr; }

    void start(Milliseconds interval) override {
        stop();
        m_interval = interval;
        arm();
    }
    void stop() override {
        // A cancelled wait may still be queued: the generation tells it apart.
        ++m_state->generation;
        m_active = false;
        m_timer.cancel();
    }
    bool isActive() const override { return m_active; }

private:
    void arm() {
        m_active = true;
        m_timer.expires_after(m_interval);
        m_timer.async_wait([state = m_state,
                            generation = m_state->generation](const boost::system::error_code& ec) {
            if (ec || !state->owner || generation != state->generation)
                return;
            AsioTimer* self = state->owner;
            if (self->m_singleShot)
                self->m_active = false;
            else
                self->arm();
            self->fire();
        });
    }

    // Outlives the timer while a wait that already completed is still queued.
    struct State {
        AsioTimer* owner = nullptr;
        quint64 generation = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>(State{this, 0});
    boost::asio::steady_timer m_timer;
    Milliseconds m_interval{0};
    bool m_active = false;
};

} // namespace

std::unique_ptr<Timer> AsioClock::createTimer() {
    return std::make_unique<AsioTimer>(m_io);
}

} // namespace amarel

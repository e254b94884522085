// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Battery.h"

namespace amarel {

// A battery the test sets. Like the platform's, it reports only while monitoring is on.
class FakeBattery final : public Battery {
public:
    void setMonitoringEnabled(bool enabled) override { m_monitoring = enabled; }
    bool isMonitoringEnabled() const override { return m_monitoring; }
    double level() const override { return m_monitoring ? m_level : -1.0; }
    State state() const override { return m_monitoring ? m_state : State::unknown; }

    void setLevel(double level) {
        m_level = level;
        if (m_monitoring && onLevelChanged)
            onLevelChanged();
    }
    void setState(State state) {
        m_state = state;
        if (m_monitoring && onStateChanged)
            onStateChanged();
    }

private:
    bool m_monitoring = false;
    double m_level = -1.0;
    State m_state = State::unknown;
};

} // namespace amarel

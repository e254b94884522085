// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Screen.h"

namespace amarel {

class FakeScreen final : public Screen {
public:
    double brightness() const override { return m_brightness; }
    // Every set is counted, even one that leaves the value unchanged.
    void setBrightness(double value) override {
        m_brightness = value;
        ++brightnessSets;
    }
    // Only the last value is kept; nothing counts these calls.
    void setIdleTimerDisabled(bool disabled) override { m_idleDisabled = disabled; }
    bool isIdleTimerDisabled() const override { return m_idleDisabled; }

    int brightnessSets = 0;

private:
    // The brightness reported until the first set.
    double m_brightness = 0.8;
    bool m_idleDisabled = false;
};

} // namespace amarel

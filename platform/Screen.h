// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

namespace amarel {

// The display's brightness and the idle lock, for the black power-saving screen.
class Screen {
public:
    virtual ~Screen() = default;

    // 0 to 1. Without a controllable backlight, the last value set (0.5 at first).
    virtual double brightness() const = 0;
    virtual void setBrightness(double value) = 0;
    // While disabled, the session does not blank or lock for idleness.
    virtual void setIdleTimerDisabled(bool disabled) = 0;
    virtual bool isIdleTimerDisabled() const = 0;

    // logind's Session.SetBrightness on the first /sys/class/backlight device and
    // org.freedesktop.ScreenSaver's Inhibit on the session bus.
    static std::unique_ptr<Screen> createDefault();
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

namespace amarel {

class Clock;

// The device battery as the program sees it: a level and a charging state, known only while
// monitoring is on. Callbacks run on the main thread.
class Battery {
public:
    enum class State { unknown, unplugged, charging, full };

    virtual ~Battery() = default;

    virtual void setMonitoringEnabled(bool enabled) = 0;
    virtual bool isMonitoringEnabled() const = 0;
    // 0 to 1; -1 when unknown or while monitoring is off.
    virtual double level() const = 0;
    // unknown while monitoring is off.
    virtual State state() const = 0;

    std::function<void()> onLevelChanged;
    std::function<void()> onStateChanged;

    // UPower's display device on the system bus, /sys/class/power_supply when UPower does not
    // answer, unknown when neither knows a battery.
    static std::unique_ptr<Battery> createDefault(Clock& clock);
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace amarel {

// The identifier of the device's current time zone ("Europe/Paris"), read at each call.
class TimeZoneSource {
public:
    virtual ~TimeZoneSource() = default;
    virtual QString identifier() const = 0;

    // QTimeZone::systemTimeZoneId().
    static TimeZoneSource& system();
};

} // namespace amarel

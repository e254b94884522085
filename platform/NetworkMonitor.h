// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

namespace amarel {

// Watches the device's network path. `onPathSatisfied` runs on the main thread each time a
// usable path becomes available.
class NetworkMonitor {
public:
    virtual ~NetworkMonitor() = default;
    std::function<void()> onPathSatisfied;
    // True only when the system knows that no network is up.
    virtual bool offline() const { return false; }

    // QNetworkInformation reachability; without a backend it never reports.
    static std::unique_ptr<NetworkMonitor> createDefault();
};

} // namespace amarel

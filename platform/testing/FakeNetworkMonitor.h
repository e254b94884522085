// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/NetworkMonitor.h"

namespace amarel {

// A network path that tests make usable at will.
class FakeNetworkMonitor final : public NetworkMonitor {
public:
    // Reports a usable path, as the platform would on the main thread.
    void trigger();
    bool offline() const override { return down; }
    // What offline() reports.
    bool down = false;
};

} // namespace amarel

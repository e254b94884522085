// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/testing/FakeNetworkMonitor.h"

namespace amarel {

void FakeNetworkMonitor::trigger() {
    if (onPathSatisfied)
        onPathSatisfied();
}

} // namespace amarel

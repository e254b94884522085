// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace amarel {

// Runs `handler` on the main thread's event loop when SIGTERM or SIGINT arrives (the signal
// handler only writes a byte to a pipe). Once per process.
void onTerminationSignals(std::function<void()> handler);

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/MicMode.h"

#include <QString>
#include <optional>

namespace amarel {

// The mode bar's line when the system applies another mode than the chosen one, naming the
// system's first; "" while the system's mode is unknown or is the chosen one.
QString micMismatchText(std::optional<MicMode> active, MicMode desired);

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace amarel {

// Under the walkie's "Replay": how long the partner's kept talk lasts and how long ago it
// ended, "12 s · just now", "45 s · 3 min ago", "8 s · 2 h ago".
QString replayDetail(double lengthSeconds, qint64 agoSeconds);
// "Replay", or "Stop" while it plays.
QString replayLabel(bool replaying);
QString keepLabel();

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widget/LivePresentation.h"

#include <QIcon>
#include <QImage>

namespace amarel::live {

// Below this many pixels the tray's slot holds one symbol: the minimal view.
inline constexpr int smallestBadgedSize = 22;

// The compact leading view with the compact trailing view as a badge in its lower right
// corner, or the minimal view alone in a small slot.
QImage trayIconImage(const State& state, int size);
// Every size a tray may ask for.
QIcon trayIcon(const State& state);

} // namespace amarel::live

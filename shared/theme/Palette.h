// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRgb>

// The one palette of both deliverables: the app's QML theme and the widget's C++ drawing read
// these.
namespace Palette {
inline constexpr QRgb kBg = 0xFF14101C;
inline constexpr QRgb kBg2 = 0xFF1D1828;
inline constexpr QRgb kCard = 0xFF241E31;
inline constexpr QRgb kLine = 0xFF352D45;
inline constexpr QRgb kText = 0xFFF4EEF8;
inline constexpr QRgb kMuted = 0xFFA99BB8;
inline constexpr QRgb kAccent = 0xFFFF5C8A;
inline constexpr QRgb kAccent2 = 0xFFFF8FB0;
inline constexpr QRgb kAccentDeep = 0xFFC2366A;
inline constexpr QRgb kViolet = 0xFF8B5CF6;
inline constexpr QRgb kOk = 0xFF4ADE80;
inline constexpr QRgb kWarn = 0xFFFBBF24;
inline constexpr QRgb kBad = 0xFFF87171;

// Second stop of the accent gradient (the first is kAccent).
inline constexpr QRgb kAccentGradientEnd = 0xFFE0457A;
// Centre of the backdrop's radial glow; its rim is kBg.
inline constexpr QRgb kBackdropGlow = 0xFF2A1D3A;
// The logo circle's gradient.
inline constexpr QRgb kLogoStart = 0xFFFF7AA0;
inline constexpr QRgb kLogoEnd = 0xFFD63A72;
// The toast's pill.
inline constexpr QRgb kToast = 0xFF2F2540;
} // namespace Palette

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/HapticEngine.h"

#include <QList>

namespace amarel {

// One step of a vibration motor: a magnitude held for a duration. A rumble motor has no
// sharpness; it is carried along for devices with a second, lighter motor.
struct RumbleStep {
    float magnitude = 0;
    float sharpness = 0;
    int durationMs = 0;
    bool operator==(const RumbleStep&) const = default;
};

// A pattern started at `startMs` on the caller's millisecond time base.
struct RumbleSource {
    qint64 startMs = 0;
    HapticPattern pattern;
};

// How long a tap lasts on a motor: sharper taps are shorter. Motors need about 20 ms to be
// felt at all, so the sharpest tap is 20 ms and the dullest 45 ms.
int rumbleTapMilliseconds(float sharpness);

// Renders what is left of the sources from `fromMs` on as motor steps: where sources overlap
// the strongest wins, curves are sampled every 20 ms, magnitudes are kept to 0.01, equal
// neighbours merge and trailing silence is dropped.
QList<RumbleStep> renderRumble(const QList<RumbleSource>& sources, qint64 fromMs);

// The moment the last source falls silent.
qint64 rumbleEndMs(const QList<RumbleSource>& sources);

} // namespace amarel

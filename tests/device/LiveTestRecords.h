// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/AmarelActivityAttributes.h"

// Records for the live activity tests.
inline amarel::AmarelActivityAttributes::ContentState liveState(int battery = 80,
                                                                bool talking = false) {
    // A fixed record with the partner online, the speaker on and the two mic modes set below; only
    // the battery and the partner's talking flag vary, 80 and false unless given.
    amarel::AmarelActivityAttributes::ContentState state;
    state.partnerOnline = true;
    state.partnerTalking = talking;
    state.speakerOn = true;
    state.myMicMode = QStringLiteral("standard");
    state.partnerMicMode = QStringLiteral("voiceIsolation");
    state.partnerBattery = battery;
    return state;
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/IntentCenter.h"

#include <QLatin1StringView>
#include <QString>

namespace amarel {

// The two one-tap actions of the live activity and of desktop shortcuts. Performing one
// posts its notification in this process; the app model observes it and does the work.
struct SendHeartbeatIntent {
    static constexpr QLatin1StringView title{"Send heartbeat"};
    static constexpr QLatin1StringView notificationName = amarelSendHeartbeat;

    // The title through the string table (the literal title is its key).
    static QString localizedTitle();
    void perform() const;
};

struct ToggleSpeakerIntent {
    static constexpr QLatin1StringView title{"Mute or unmute partner"};
    static constexpr QLatin1StringView notificationName = amarelToggleSpeaker;

    static QString localizedTitle();
    void perform() const;
};

} // namespace amarel

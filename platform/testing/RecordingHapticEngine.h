// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/HapticEngine.h"

#include <QString>
#include <QStringList>

namespace amarel {

// A haptic engine that records what it is asked to do, in order, as short lines
// ("start", "play", "player1.create", "player1.start", "player1.send 0.5 0",
// "player1.stop"), and fails the steps a test chooses.
class RecordingHapticEngine final : public HapticEngine {
public:
    bool isSupported = true;
    bool failCreate = false;
    bool failStart = false;
    bool failPlay = false;
    bool failCreatePlayer = false;
    bool failPlayerStart = false;
    bool failSend = false;

    QStringList calls;
    QList<HapticPattern> played;
    QList<HapticPattern> livePatterns;
    int livePlayersAlive = 0;

    bool supported() const override { return isSupported; }
    bool create() override;
    void setResetHandler(std::function<void()> handler) override { m_reset = std::move(handler); }
    bool start() override;
    bool playPattern(const HapticPattern& pattern) override;
    std::unique_ptr<HapticLivePlayer> createLivePlayer(const HapticPattern& pattern) override;

    // What the platform does when the engine is reset.
    void reset();
    bool hasResetHandler() const { return bool(m_reset); }

private:
    class Player;
    std::function<void()> m_reset;
    int m_players = 0;
};

// Records the fallback feedback: "success" and "impactMedium".
class RecordingFeedbackGenerators final : public FeedbackGenerators {
public:
    QStringList given;
    void notificationSuccess() override { given.append(QStringLiteral("success")); }
    void impactMedium() override { given.append(QStringLiteral("impactMedium")); }
};

} // namespace amarel

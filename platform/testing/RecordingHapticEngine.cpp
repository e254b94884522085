// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/testing/RecordingHapticEngine.h"

namespace amarel {

// Logs into the engine's `calls` as "playerN.…". The player holds a reference to the engine, so
// the engine must outlive every player it hands out.
class RecordingHapticEngine::Player final : public HapticLivePlayer {
public:
    Player(RecordingHapticEngine& engine, int number)
        : m_engine(engine)
        , m_name(QStringLiteral("player%1").arg(number)) {
        // Goes up on construction and down on destruction, so a nonzero count after a test shows
        // players still held.
        ++m_engine.livePlayersAlive;
    }
    ~Player() override {
        // A forgotten player stops playing; only a running one is recorded as stopped.
        if (m_running)
            stop();
        --m_engine.livePlayersAlive;
    }
    bool start() override {
        m_engine.calls.append(m_name + QStringLiteral(".start"));
        // A failed start leaves the player not running, so its destructor logs no stop.
        m_running = !m_engine.failPlayerStart;
        return m_running;
    }
    bool sendParameters(float intensityControl, float sharpnessControl) override {
        // Values are printed with three significant digits: 0.12345 appears as "0.123".
        m_engine.calls.append(m_name + QStringLiteral(".send %1 %2")
                                           .arg(double(intensityControl), 0, 'g', 3)
                                           .arg(double(sharpnessControl), 0, 'g', 3));
        return !m_engine.failSend;
    }
    // Always succeeds and is logged on every call, even on a player that is not running.
    bool stop() override {
        m_engine.calls.append(m_name + QStringLiteral(".stop"));
        m_running = false;
        return true;
    }

private:
    RecordingHapticEngine& m_engine;
    QString m_name;
    bool m_running = false;
};

bool RecordingHapticEngine::create() {
    calls.append(QStringLiteral("create"));
    // Logged before the outcome is chosen, so a failed create still shows as "create".
    return !failCreate;
}

bool RecordingHapticEngine::start() {
    calls.append(QStringLiteral("start"));
    return !failStart;
}

// `played` holds only the patterns that were accepted; `calls` also shows the refused attempts.
bool RecordingHapticEngine::playPattern(const HapticPattern& pattern) {
    calls.append(QStringLiteral("play"));
    if (failPlay)
        return false;
    played.append(pattern);
    return true;
}

std::unique_ptr<HapticLivePlayer>
RecordingHapticEngine::createLivePlayer(const HapticPattern& pattern) {
    // The number is taken before the failure check, so a failed creation uses it up. After player1
    // fails, the next player is player2.
    const int number = ++m_players;
    calls.append(QStringLiteral("player%1.create").arg(number));
    if (failCreatePlayer)
        return nullptr;
    livePatterns.append(pattern);
    return std::make_unique<Player>(*this, number);
}

// Logs "reset" first, then runs the handler if one is set.
void RecordingHapticEngine::reset() {
    calls.append(QStringLiteral("reset"));
    if (m_reset)
        m_reset();
}

} // namespace amarel

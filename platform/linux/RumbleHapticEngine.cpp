// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/RumbleHapticEngine.h"

namespace amarel {

// The player reaches its engine through a weak pointer to a shared cell holding the engine's
// address. The engine owns the only strong reference (m_self), so a player that outlives its
// engine finds null and does nothing.
class RumbleHapticEngine::LivePlayer final : public HapticLivePlayer {
public:
    LivePlayer(std::weak_ptr<RumbleHapticEngine*> engine, int id, HapticPattern pattern)
        : m_engine(std::move(engine))
        , m_id(id)
        , m_pattern(std::move(pattern)) {}
    ~LivePlayer() override { stop(); }

    bool start() override {
        RumbleHapticEngine* engine = get();
        // Running only when the engine exists and accepted the pattern.
        m_running = engine && engine->startLive(m_id, m_pattern);
        return m_running;
    }
    bool sendParameters(float intensityControl, float sharpnessControl) override {
        RumbleHapticEngine* engine = get();
        // Updates before start(), after stop() or after the engine is gone return false and change
        // nothing.
        return m_running && engine && engine->updateLive(m_id, intensityControl, sharpnessControl);
    }
    bool stop() override {
        // The engine is told only when this player was running, so repeated stops and the
        // destructor's call do not touch it. The result is always true.
        if (RumbleHapticEngine* engine = get(); engine && m_running)
            engine->stopLive(m_id);
        m_running = false;
        return true;
    }

private:
    RumbleHapticEngine* get() const {
        const auto self = m_engine.lock();
        return self ? *self : nullptr;
    }
    std::weak_ptr<RumbleHapticEngine*> m_engine;
    int m_id;
    HapticPattern m_pattern;
    bool m_running = false;
};

RumbleHapticEngine::RumbleHapticEngine(Clock& clock)
    : m_clock(clock)
    , m_self(std::make_shared<RumbleHapticEngine*>(this)) {}

RumbleHapticEngine::~RumbleHapticEngine() = default;

void RumbleHapticEngine::setResetHandler(std::function<void()> handler) {
    m_resetHandler = std::move(handler);
}

qint64 RumbleHapticEngine::nowMs() const {
    return m_clock.now().toMSecsSinceEpoch();
}

bool RumbleHapticEngine::playPattern(const HapticPattern& pattern) {
    // Empty patterns are refused. The start time stamped below is the origin from which rendering
    // measures the pattern's events.
    if (!healthy() || pattern.events.isEmpty())
        return false;
    m_patterns.append({nowMs(), pattern});
    refresh();
    // The result is healthy() checked after the refresh, so a failure that shows up during this
    // output is reported as false.
    return healthy();
}

std::unique_ptr<HapticLivePlayer>
RumbleHapticEngine::createLivePlayer(const HapticPattern& pattern) {
    if (!healthy() || pattern.events.isEmpty())
        return nullptr;
    // Each player gets the next id from this engine, which keys its entry in m_live.
    return std::make_unique<LivePlayer>(m_self, m_nextLiveId++, pattern);
}

bool RumbleHapticEngine::startLive(int id, const HapticPattern& pattern) {
    if (!healthy())
        return false;
    // Starting an id again replaces its entry and restarts its clock. The controls reset to full
    // intensity and no sharpness shift.
    m_live[id] = Live{nowMs(), pattern, 1.0f, 0.0f};
    refresh();
    return healthy();
}

bool RumbleHapticEngine::updateLive(int id, float intensityControl, float sharpnessControl) {
    const auto it = m_live.find(id);
    // An id that was never started, or was already stopped, returns false.
    if (it == m_live.end() || !healthy())
        return false;
    it->second.intensityControl = intensityControl;
    it->second.sharpnessControl = sharpnessControl;
    refresh();
    return healthy();
}

void RumbleHapticEngine::stopLive(int id) {
    // Refreshes only when an entry was actually removed.
    if (m_live.erase(id) > 0)
        refresh();
}

void RumbleHapticEngine::resetState() {
    // Everything is dropped and the motor is marked idle without sending any output; the owner is
    // then told through the reset handler.
    m_patterns.clear();
    m_live.clear();
    m_motorIdle = true;
    if (m_resetHandler)
        m_resetHandler();
}

void RumbleHapticEngine::refresh() {
    const qint64 now = nowMs();
    // Finished one-shot patterns are pruned, each measured on its own. Live sources stay until
    // stopped, however long ago they began.
    m_patterns.removeIf([&](const RumbleSource& s) { return rumbleEndMs({s}) <= now; });
    QList<RumbleSource> sources = m_patterns;
    for (const auto& [id, live] : m_live) {
        // The controls scale the intensity and shift the sharpness of the live event.
        RumbleSource source{live.startMs, live.pattern};
        // The copy is changed, so the stored pattern keeps its base values and the controls never
        // compound across refreshes. Intensity 0.8 with control 0.5 gives 0.4; sharpness 0.3 with
        // control 0.2 gives 0.5.
        for (HapticEvent& e : source.pattern.events) {
            e.intensity *= live.intensityControl;
            e.sharpness += live.sharpnessControl;
        }
        sources.append(source);
    }
    const QList<RumbleStep> steps = renderRumble(sources, now);
    // Nothing to say when the motor is idle and stays idle.
    if (steps.isEmpty() && m_motorIdle)
        return;
    // An empty list is output once, on the change from busy to idle. Later refreshes that stay
    // idle return above without output.
    m_motorIdle = steps.isEmpty();
    output(steps);
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"
#include "platform/HapticEngine.h"
#include "platform/linux/RumbleRenderer.h"

#include <map>
#include <memory>

namespace amarel {

// What feedbackd and evdev force feedback have in common: one motor that plays one list of
// steps at a time. Every pattern and live player still sounding is rendered into one list
// from "now" on, so a new pattern does not cut short one that is playing, and that list
// replaces the motor's current one.
class RumbleHapticEngine : public HapticEngine {
public:
    explicit RumbleHapticEngine(Clock& clock);
    ~RumbleHapticEngine() override;

    void setResetHandler(std::function<void()> handler) override;
    bool playPattern(const HapticPattern& pattern) override;
    std::unique_ptr<HapticLivePlayer> createLivePlayer(const HapticPattern& pattern) override;

protected:
    // Replaces what the motor plays; an empty list stops it.
    virtual void output(const QList<RumbleStep>& steps) = 0;
    // False once the backend failed; playing then reports failure.
    virtual bool healthy() const = 0;
    // Forgets everything playing and tells the owner (the backend lost its state).
    void resetState();
    qint64 nowMs() const;

private:
    class LivePlayer;
    struct Live {
        qint64 startMs = 0;
        HapticPattern pattern;
        float intensityControl = 1;
        float sharpnessControl = 0;
    };
    bool startLive(int id, const HapticPattern& pattern);
    bool updateLive(int id, float intensityControl, float sharpnessControl);
    void stopLive(int id);
    void refresh();

    Clock& m_clock;
    std::function<void()> m_resetHandler;
    QList<RumbleSource> m_patterns;
    std::map<int, Live> m_live;
    int m_nextLiveId = 1;
    bool m_motorIdle = true;
    // Players hold this weakly, so one that outlives the engine does nothing.
    std::shared_ptr<RumbleHapticEngine*> m_self;
};

} // namespace amarel

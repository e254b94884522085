// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/HapticEngine.h"

#include <QString>
#include <memory>
#include <optional>

namespace amarel {

// The program's vocabulary of touch feedback: seven named patterns, and one live vibration
// that follows a finger on the touch pad. Main thread only.
class Haptics {
public:
    // The raw values equal the case names; they are the nudge kinds on the wire.
    enum class Pattern { heartbeat, hug, kiss, pttStart, pttEnd, partnerStart, connected };

    // Nothing for a string that is not exactly one of the raw values.
    static std::optional<Pattern> patternFromRawValue(const QString& rawValue);
    static QString rawValue(Pattern pattern);
    static QList<Pattern> allPatterns();
    // What `play` hands to the engine for the pattern.
    static HapticPattern events(Pattern pattern);
    // The one continuous event that the live touch player plays.
    static HapticPattern liveTouchEvents();

    // Without an engine, or with one that does not support haptics or cannot be made,
    // patterns give only the fallback feedback and live touches nothing.
    explicit Haptics(std::unique_ptr<HapticEngine> engine,
                     std::unique_ptr<FeedbackGenerators> fallback);
    explicit Haptics(HapticBackends backends)
        : Haptics(std::move(backends.engine), std::move(backends.fallback)) {}
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    void play(Pattern pattern);
    // Starts, updates or stops the live touch vibration; intensity 0.01 or less stops it.
    void touch(float intensity, float sharpness);

    bool supported() const { return m_supported; }
    bool isTouchRunning() const { return m_touchPlayer != nullptr; }

private:
    void fallback(Pattern pattern);
    void engineReset();

    std::unique_ptr<HapticEngine> m_engineStorage;
    HapticEngine* m_engine = nullptr;
    std::unique_ptr<HapticLivePlayer> m_touchPlayer;
    bool m_supported = false;
    std::unique_ptr<FeedbackGenerators> m_fallback;
};

} // namespace amarel

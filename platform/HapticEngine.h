// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>

namespace amarel {

// One haptic event: a transient tap at `time`, or a continuous vibration from `time` lasting
// `duration` seconds. Intensity and sharpness run from 0 to 1.
struct HapticEvent {
    enum class Type { transient, continuous };
    Type type = Type::transient;
    double time = 0;
    double duration = 0;
    float intensity = 0;
    float sharpness = 0;

    static HapticEvent tap(double time, float intensity, float sharpness) {
        return {Type::transient, time, 0, intensity, sharpness};
    }
    static HapticEvent continuous(double time, double duration, float intensity, float sharpness) {
        return {Type::continuous, time, duration, intensity, sharpness};
    }
    bool operator==(const HapticEvent&) const = default;
};

// A control point of the intensity curve: the event intensity is multiplied by `value` at
// `time` seconds, linearly in between.
struct HapticCurvePoint {
    double time = 0;
    float value = 0;
    bool operator==(const HapticCurvePoint&) const = default;
};

// Events plus an optional intensity-control curve starting at relative time 0.
struct HapticPattern {
    QList<HapticEvent> events;
    QList<HapticCurvePoint> intensityCurve;

    // Seconds until the last event ends (a tap counts as an instant).
    double duration() const {
        double end = 0;
        for (const HapticEvent& e : events)
            end = std::max(end, e.time + e.duration);
        return end;
    }
    // The curve's multiplier at `time`; 1 without a curve, the end values outside it.
    float curveValueAt(double time) const {
        if (intensityCurve.isEmpty())
            return 1.0f;
        if (time <= intensityCurve.first().time)
            return intensityCurve.first().value;
        for (qsizetype i = 1; i < intensityCurve.size(); ++i) {
            const HapticCurvePoint& a = intensityCurve[i - 1];
            const HapticCurvePoint& b = intensityCurve[i];
            if (time <= b.time) {
                const double span = b.time - a.time;
                const double f = span > 0 ? (time - a.time) / span : 1.0;
                return float(a.value + (b.value - a.value) * f);
            }
        }
        return intensityCurve.last().value;
    }
    bool operator==(const HapticPattern&) const = default;
};

// A player whose parameters change while it runs (the live touch vibration). Destroying it
// stops what it plays.
class HapticLivePlayer {
public:
    virtual ~HapticLivePlayer() = default;
    virtual bool start() = 0;
    // intensityControl multiplies the event intensity; sharpnessControl is added to the
    // event sharpness.
    virtual bool sendParameters(float intensityControl, float sharpnessControl) = 0;
    virtual bool stop() = 0;
};

// The haptic hardware. Every operation reports failure as false or null; nothing throws.
class HapticEngine {
public:
    virtual ~HapticEngine() = default;
    // The hardware capability report: something here can vibrate.
    virtual bool supported() const = 0;
    // Prepares the engine for use; false when it cannot be made.
    virtual bool create() = 0;
    // Called on the main thread when the engine lost its state (the service restarted or the
    // device went away); running players no longer play.
    virtual void setResetHandler(std::function<void()> handler) = 0;
    // Starts the engine (it shuts itself down when idle).
    virtual bool start() = 0;
    // Plays the pattern once, at once, beside anything already playing.
    virtual bool playPattern(const HapticPattern& pattern) = 0;
    // A player for `pattern`, not started yet; null on failure.
    virtual std::unique_ptr<HapticLivePlayer> createLivePlayer(const HapticPattern& pattern) = 0;
};

// The simple feedback the platform gives where the haptic engine cannot play.
class FeedbackGenerators {
public:
    virtual ~FeedbackGenerators() = default;
    virtual void notificationSuccess() = 0;
    virtual void impactMedium() = 0;
};

class Clock;

// What a Haptics object is built from.
struct HapticBackends {
    std::unique_ptr<HapticEngine> engine;
    std::unique_ptr<FeedbackGenerators> fallback;
    QString description; // which backend was chosen, for the log
};

// The platform's haptics (defined by the platform layer; on Linux feedbackd, else evdev
// force feedback, else none). `appId` names the program to the feedback service.
HapticBackends createDefaultHapticBackends(const QString& appId, Clock& clock);

} // namespace amarel

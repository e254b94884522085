// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/RumbleRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace amarel {

namespace {
// 50 samples a second follow a curve smoothly without flooding the motor with steps.
constexpr qint64 kCurveSampleMs = 20;

struct Span {
    qint64 begin;
    qint64 end;
    float intensity;
    float sharpness;
    const RumbleSource* source;
};

qint64 toMs(double seconds) {
    return qint64(std::llround(seconds * 1000.0));
}

std::vector<Span> spansOf(const QList<RumbleSource>& sources) {
    std::vector<Span> spans;
    for (const RumbleSource& source : sources) {
        for (const HapticEvent& e : source.pattern.events) {
            const qint64 begin = source.startMs + toMs(e.time);
            // Transients last a fixed time set by their sharpness, while other events last their
            // own duration. An event whose length rounds to zero or below gives no span, so it
            // takes no part in cuts, end times or magnitudes.
            const qint64 length = e.type == HapticEvent::Type::transient
                                      ? rumbleTapMilliseconds(e.sharpness)
                                      : toMs(e.duration);
            if (length > 0)
                spans.push_back({begin, begin + length, e.intensity, e.sharpness, &source});
        }
    }
    return spans;
}

float clamp01(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}
} // namespace

int rumbleTapMilliseconds(float sharpness) {
    // Sharpness 0 gives 45 ms and 1 gives 20 ms. Sharpness 0.5 gives 32.5, which rounds to 33. A
    // NaN or infinite sharpness clamps to 0, so the tap is 45 ms.
    return int(std::lround(45.0 - 25.0 * double(clamp01(sharpness))));
}

qint64 rumbleEndMs(const QList<RumbleSource>& sources) {
    qint64 end = 0;
    for (const Span& span : spansOf(sources))
        end = std::max(end, span.end);
    return end;
}

QList<RumbleStep> renderRumble(const QList<RumbleSource>& sources, qint64 fromMs) {
    const std::vector<Span> spans = spansOf(sources);
    // `fromMs` is always a cut, so the first step begins exactly there even when nothing sounds
    // until later.
    std::vector<qint64> cuts{fromMs};
    for (const Span& span : spans) {
        if (span.end <= fromMs)
            continue;
        // A span that began in the past is cut at `fromMs`. Only its remaining part is rendered.
        cuts.push_back(std::max(span.begin, fromMs));
        cuts.push_back(span.end);
        if (span.source->pattern.intensityCurve.isEmpty())
            continue;
        // Curve samples fall on fixed 20 ms offsets from the span's own start. A span from 100 to
        // 170 adds cuts at 120, 140 and 160.
        for (qint64 t = span.begin + kCurveSampleMs; t < span.end; t += kCurveSampleMs) {
            if (t > fromMs)
                cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    QList<RumbleStep> steps;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const qint64 a = cuts[i];
        const qint64 b = cuts[i + 1];
        const double middle = (a + b) / 2.0;
        RumbleStep step{0, 0, int(b - a)};
        for (const Span& span : spans) {
            // Every span edge after `fromMs` is a cut, so a span either covers the whole interval
            // [a, b] or none of it.
            if (span.begin > a || span.end < b)
                continue;
            const HapticPattern& pattern = span.source->pattern;
            // The curve is read at the interval's middle, in seconds since the pattern started.
            // For interval 120..140 of a source started at 100, it is read at 0.03 s.
            const float curve = pattern.curveValueAt((middle - span.source->startMs) / 1000.0);
            const float magnitude = clamp01(span.intensity * curve);
            if (magnitude > step.magnitude) {
                step.magnitude = magnitude;
                step.sharpness = clamp01(span.sharpness);
            }
        }
        // Rounding to hundredths lets nearly equal curve samples merge. For example, 0.503 and
        // 0.498 both become 0.5, and two such 20 ms steps join into one 40 ms step.
        step.magnitude = std::round(step.magnitude * 100.0f) / 100.0f;
        if (step.magnitude == 0)
            step.sharpness = 0;
        if (!steps.isEmpty() && steps.last().magnitude == step.magnitude &&
            steps.last().sharpness == step.sharpness) {
            steps.last().durationMs += step.durationMs;
        } else {
            steps.append(step);
        }
    }
    // When nothing sounds after `fromMs`, the result is empty.
    while (!steps.isEmpty() && steps.last().magnitude == 0)
        steps.removeLast();
    return steps;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace amarel::testing {

constexpr int Rate = 48000;

// Voiced syllables: a gliding 110-230 Hz pitch with ten harmonics, switched on and off at
// a few hertz like speech. Non-stationary, so noise suppression leaves it alone.
inline std::vector<float> speechLike(int frames, float peak, uint32_t seed = 7) {
    std::vector<float> out(frames);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> pitch(110.f, 230.f);
    std::uniform_int_distribution<int> syllable(Rate / 10, Rate / 4);
    double phase = 0.0;
    float f0 = pitch(random), target = pitch(random);
    int left = syllable(random);
    bool voiced = true;
    float envelope = 0.f;
    for (int i = 0; i < frames; ++i) {
        if (--left <= 0) {
            voiced = !voiced;
            left = syllable(random);
            target = pitch(random);
        }
        f0 += (target - f0) * 0.0005f;
        envelope += ((voiced ? 1.f : 0.f) - envelope) * 0.002f;
        phase += 2.0 * M_PI * f0 / Rate;
        double sample = 0.0;
        for (int k = 1; k <= 10; ++k)
            sample += std::sin(k * phase) / k;
        out[i] = float(peak * envelope * sample / 2.0);
    }
    return out;
}

inline std::vector<float> whiteNoise(int frames, float amplitude, uint32_t seed = 11) {
    std::vector<float> out(frames);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    for (auto& sample : out)
        sample = uniform(random);
    return out;
}

// A rising sweep with raised-cosine edges; its autocorrelation has one sharp peak.
inline std::vector<float> sweep(int frames, double fromHz, double toHz, float amplitude) {
    std::vector<float> out(frames);
    const double seconds = double(frames) / Rate;
    const int edge = std::min(frames / 4, Rate / 200);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / Rate;
        const double phase = 2.0 * M_PI * (fromHz * t + (toHz - fromHz) * t * t / (2.0 * seconds));
        double gain = 1.0;
        if (i < edge)
            gain = 0.5 - 0.5 * std::cos(M_PI * i / edge);
        else if (i >= frames - edge)
            gain = 0.5 - 0.5 * std::cos(M_PI * (frames - 1 - i) / edge);
        out[i] = float(amplitude * gain * std::sin(phase));
    }
    return out;
}

inline double energy(const float* samples, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return sum;
}

inline double rms(const float* samples, int count) {
    return count > 0 ? std::sqrt(energy(samples, count) / count) : 0.0;
}

} // namespace amarel::testing

namespace amarel::testing {

struct Match {
    int offset = -1;    // where `needle` starts in `haystack`
    double score = 0.0; // normalized correlation, 1 for an exact scaled copy
};

// Brute-force normalized cross-correlation; fine for the short windows tests look at.
inline Match findSignal(const float* haystack, int count, const std::vector<float>& needle) {
    Match best;
    const int length = int(needle.size());
    const double needleEnergy = energy(needle.data(), length);
    for (int offset = 0; offset + length <= count; ++offset) {
        double dot = 0.0, windowEnergy = 0.0;
        for (int i = 0; i < length; ++i) {
            dot += double(haystack[offset + i]) * needle[i];
            windowEnergy += double(haystack[offset + i]) * haystack[offset + i];
        }
        if (windowEnergy <= 0.0)
            continue;
        const double score = dot / std::sqrt(needleEnergy * windowEnergy);
        if (score > best.score) {
            best.score = score;
            best.offset = offset;
        }
    }
    return best;
}

} // namespace amarel::testing

namespace amarel::testing {

// findSignal at a quarter of the rate, then exactly around the best coarse offset; for
// signals whose energy lies well below 6 kHz.
inline Match findSignalFast(const float* haystack, int count, const std::vector<float>& needle) {
    constexpr int step = 4;
    const auto decimate = [](const float* samples, int n) {
        std::vector<float> out(n / step);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = (samples[i * step] + samples[i * step + 1] + samples[i * step + 2] +
                      samples[i * step + 3]) /
                     step;
        return out;
    };
    const std::vector<float> coarseHaystack = decimate(haystack, count);
    const Match coarse = findSignal(coarseHaystack.data(), int(coarseHaystack.size()),
                                    decimate(needle.data(), int(needle.size())));
    if (coarse.offset < 0)
        return coarse;
    const int from = std::max(0, coarse.offset * step - 2 * step);
    const int to = std::min(count, coarse.offset * step + 2 * step + int(needle.size()));
    Match fine = findSignal(haystack + from, to - from, needle);
    if (fine.offset >= 0)
        fine.offset += from;
    return fine;
}

} // namespace amarel::testing

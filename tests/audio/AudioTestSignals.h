// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace amarel::testsignals {

// Sample k is amplitude · sin(2π · frequency · k / rate), starting at phase zero. For example, 300
// Hz at 48 kHz repeats every 160 samples, and over whole periods the RMS is amplitude / √2.
inline std::vector<float> sine(int count, double frequency, double amplitude, int rate = 48000) {
    std::vector<float> out(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        out[size_t(k)] = float(amplitude * std::sin(2.0 * std::numbers::pi * frequency * k / rate));
    return out;
}

// A vowel-like voice: a gliding 120-180 Hz fundamental with harmonics shaped by two formants,
// switched on and off at syllable rate (4 Hz).
inline std::vector<float> speechLike(int count, int rate = 48000) {
    std::vector<float> out(static_cast<size_t>(count));
    // The phase is accumulated step by step rather than computed as f0 · t. The fundamental
    // glides, so f0 · t would jump whenever f0 changes, while the running sum stays continuous.
    double phase = 0.0;
    for (int k = 0; k < count; ++k) {
        const double t = double(k) / rate;
        const double f0 = 150.0 + 30.0 * std::sin(2.0 * std::numbers::pi * 1.3 * t);
        phase += 2.0 * std::numbers::pi * f0 / rate;
        double v = 0.0;
        for (int h = 1; h <= 16; ++h) {
            const double f = h * f0;
            // The harmonic weights are Gaussians centred on 700 Hz (width 300) and 1800 Hz (width
            // 400). The 0.05 floor keeps every one of the 16 harmonics audible, and dividing by h
            // tilts the spectrum downwards.
            const double a = (f - 700.0) / 300.0;
            const double b = (f - 1800.0) / 400.0;
            const double formants = std::exp(-a * a) + 0.6 * std::exp(-b * b) + 0.05;
            v += formants / h * std::sin(h * phase);
        }
        // This raised cosine runs from 0 to 1 with a 250 ms period. It is zero at t = 0, so the
        // signal starts silent.
        const double syllable = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * 4.0 * t);
        out[size_t(k)] = float(0.3 * syllable * v);
    }
    return out;
}

inline double rms(const float* x, int n) {
    double s = 0.0;
    for (int k = 0; k < n; ++k)
        s += double(x[k]) * x[k];
    // An empty or negative count gives 0 rather than dividing by zero.
    return n > 0 ? std::sqrt(s / n) : 0.0;
}

inline double rms(const std::vector<float>& x) {
    return rms(x.data(), int(x.size()));
}

// Normalised correlation of a[k] with b[k + lag] over `count` samples.
inline double correlation(const std::vector<float>& a, const std::vector<float>& b, int lag,
                          int count) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int k = 0; k < count; ++k) {
        const double x = a[size_t(k)];
        // The caller must make `a` hold at least `count` samples and `b` at least `count + lag`;
        // operator[] does not check.
        const double y = b[size_t(k + lag)];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    // A silent window on either side gives 0 instead of dividing by zero.
    return (aa > 0 && bb > 0) ? ab / std::sqrt(aa * bb) : 0.0;
}

} // namespace amarel::testsignals

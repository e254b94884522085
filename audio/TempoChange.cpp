// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/TempoChange.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace amarel {

std::vector<float> changeTempo(const std::vector<float>& samples, int sampleRate, double tempo) {
    if (!(tempo > 0.0) || tempo == 1.0 || samples.empty())
        return samples;
    soundtouch::SoundTouch stretch;
    stretch.setSampleRate(uint(sampleRate));
    stretch.setChannels(1);
    stretch.setTempo(tempo);
    stretch.putSamples(samples.data(), uint(samples.size()));
    // Pushes the tail out; it adds some silence beyond the stretched length, cut below.
    stretch.flush();
    const size_t expected = size_t(std::llround(double(samples.size()) / tempo));
    std::vector<float> out;
    out.reserve(expected + 8192);
    float piece[4096];
    while (const uint got = stretch.receiveSamples(piece, 4096))
        out.insert(out.end(), piece, piece + got);
    out.resize(std::min(out.size(), expected));
    return out;
}

} // namespace amarel

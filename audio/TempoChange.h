// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

namespace amarel {

// `samples` (mono) played `tempo` times as fast with their pitch kept, by SoundTouch's time
// stretch: about samples.size() / tempo samples. A tempo of 1 (or one not above 0) gives the
// samples unchanged.
std::vector<float> changeTempo(const std::vector<float>& samples, int sampleRate, double tempo);

} // namespace amarel

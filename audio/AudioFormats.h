// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace amarel {

// PCM at the codec boundary and in the engine is always 32-bit float, mono, one plane;
// only the rate differs.
struct AudioFormat {
    int sampleRate = 0;
    int channelCount = 1;
    bool operator==(const AudioFormat&) const = default;
};

namespace AudioFormats {
// Playback format, Opus input and output.
inline constexpr AudioFormat pcm48{48000, 1};
// Mu-law input.
inline constexpr AudioFormat pcm16{16000, 1};
} // namespace AudioFormats

} // namespace amarel

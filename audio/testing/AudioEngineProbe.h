// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioEngine.h"

namespace amarel {

// Reads and sets the engine's inner state for tests. Only while no real audio thread runs.
struct AudioEngineProbe {
    static qint64 queuedFrames(const AudioEngine& e) {
        std::lock_guard guard(e.m_lock);
        return e.m_queuedFrames;
    }
    static bool prebuffering(const AudioEngine& e) {
        std::lock_guard guard(e.m_lock);
        return e.m_prebuffering;
    }
    static bool recording(const AudioEngine& e) {
        std::lock_guard guard(e.m_lock);
        return e.m_recording;
    }
    static bool playerPlaying(const AudioEngine& e) { return e.m_player.isPlaying(); }
    static int playerBuffers(const AudioEngine& e) { return e.m_player.pendingBuffers(); }
    static bool hasDecoder(const AudioEngine& e, quint8 codec) {
        return e.m_decoders.count(codec) > 0;
    }
    static int decoderCount(const AudioEngine& e) { return int(e.m_decoders.size()); }
    static std::optional<CodecID> encoderCodec(const AudioEngine& e) {
        return e.m_encoder ? std::optional(e.m_encoder->codec()) : std::nullopt;
    }
    static quint16 seq(const AudioEngine& e) { return e.m_seq; }
    static void setSeq(AudioEngine& e, quint16 seq) { e.m_seq = seq; }
    static float noiseFloor(const AudioEngine& e) { return e.m_noiseFloor; }
    // Replaces the encoder chosen at the build (the mu-law path where Opus exists).
    static void useEncoder(AudioEngine& e, std::unique_ptr<AudioEncoder> encoder) {
        e.useEncoder(std::move(encoder));
    }
};

} // namespace amarel

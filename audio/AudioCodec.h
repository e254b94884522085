// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioFormats.h"
#include "audio/CodecID.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace amarel {

// Turns blocks of `frameSize()` samples in `inputFormat()` into packets. One encoder per
// capture thread; it keeps state from block to block.
class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;
    virtual CodecID codec() const = 0;
    virtual AudioFormat inputFormat() const = 0;
    virtual quint32 frameSize() const = 0;
    // Writes the packet for exactly frameSize() samples into `packet`, reusing its capacity
    // so that the capture thread does not allocate. False when nothing came out (the
    // content of `packet` is then unspecified).
    virtual bool encodeInto(const float* samples, QByteArray& packet) = 0;

    std::optional<QByteArray> encode(const float* samples) {
        QByteArray packet;
        if (!encodeInto(samples, packet))
            return std::nullopt;
        return packet;
    }
};

// Turns one packet into PCM at 48 kHz (AudioFormats::pcm48).
class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    virtual std::optional<std::vector<float>> decode(QByteArrayView packet) = 0;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol/AudioFrame.h"

#include <cstdint>
#include <cstdlib>

// Unpacking then packing again must give back the packets, and never read out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const auto frame = amarel::AudioFrame::unpack(bytes);
    if (!frame)
        return 0;
    const QByteArray repacked = amarel::AudioFrame::pack(frame->codec, 0, frame->packets);
    const auto again = amarel::AudioFrame::unpack(repacked);
    if (!again || again->packets != frame->packets || again->codec != frame->codec)
        std::abort();
    return 0;
}

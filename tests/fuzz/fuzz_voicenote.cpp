// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/VoiceNote.h"
#include "protocol/Msg.h"

#include <cstdint>
#include <cstdlib>

// A received message all the way to decoded samples, as a note is received and played: the
// decoding stays within a note's bound and agrees with the bound checked at reception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static amarel::VoiceNoteDecoder decoder; // reused, as the engine reuses its own
    const auto msg = amarel::Msg::decode(QByteArrayView(data, qsizetype(size)));
    if (!msg || msg->t != QLatin1String("voice"))
        return 0;
    const auto voice = amarel::voiceNoteBytes(*msg);
    if (!voice)
        return 0;
    const bool kept = amarel::VoiceNoteDecoder::withinBound(*voice);
    const bool decoded = decoder.decode(*voice);
    if (qint64(decoder.samples().size()) > amarel::VoiceNoteDecoder::maxSamples)
        std::abort();
    if (decoded && (!kept || decoder.samples().empty()))
        std::abort();
    if (!decoded && !decoder.samples().empty())
        std::abort();
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol/AudioFrame.h"

namespace amarel::AudioFrame {
namespace {
// The largest length the 16-bit field can hold.
constexpr qsizetype maxPacket = 0xFFFF;
}

void packInto(QByteArray& out, quint8 codec, quint16 seq, const QByteArray* packets,
              qsizetype count) {
    // The first pass sizes the output exactly, skipping oversized packets just as the write pass
    // does. Packets of 3 and 0 bytes give 4 + 5 + 2 = 11 bytes.
    qsizetype size = headerSize;
    for (qsizetype k = 0; k < count; ++k) {
        if (packets[k].size() <= maxPacket)
            size += 2 + packets[k].size();
    }
    // resize() sets the length to the computed size, and every byte is then overwritten below.
    out.resize(size);
    auto* p = reinterpret_cast<uchar*>(out.data());
    *p++ = marker;
    *p++ = codec;
    *p++ = uchar(seq >> 8);
    *p++ = uchar(seq & 0xFF);
    for (qsizetype k = 0; k < count; ++k) {
        const QByteArray& packet = packets[k];
        const qsizetype n = packet.size();
        if (n > maxPacket)
            continue;
        *p++ = uchar(n >> 8);
        *p++ = uchar(n & 0xFF);
        // An empty packet writes only its length bytes, 00 00.
        if (n > 0)
            memcpy(p, packet.constData(), size_t(n));
        p += n;
    }
}

QByteArray pack(quint8 codec, quint16 seq, const QList<QByteArray>& packets) {
    QByteArray out;
    packInto(out, codec, seq, packets.constData(), packets.size());
    return out;
}

std::optional<Unpacked> unpack(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    // The sequence bytes at offsets 2 and 3 are checked by nothing and not returned.
    if (n < headerSize || b[0] != marker)
        return std::nullopt;
    Unpacked result;
    result.codec = b[1];
    qsizetype at = headerSize;
    // A single trailing byte cannot hold a length, so it is ignored.
    while (n - at >= 2) {
        const qsizetype length = (qsizetype(b[at]) << 8) | b[at + 1];
        at += 2;
        // A record claiming 10 bytes with only 6 left stops the reading here.
        if (n - at < length)
            break;
        result.packets.append(QByteArray(reinterpret_cast<const char*>(b + at), length));
        at += length;
    }
    return result;
}

} // namespace amarel::AudioFrame

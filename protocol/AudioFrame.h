// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace amarel::AudioFrame {

// Marker A1, codec byte, big-endian seq, then records of a big-endian 16-bit length and
// that many bytes, up to the end of the buffer.
inline constexpr quint8 marker = 0xA1;
inline constexpr qsizetype headerSize = 4;

struct Unpacked {
    quint8 codec = 0;
    QList<QByteArray> packets;
    bool operator==(const Unpacked&) const = default;
};

// Packets of 65536 bytes or more cannot be described by the length field and are left out.
QByteArray pack(quint8 codec, quint16 seq, const QList<QByteArray>& packets);
// Same layout written into `out`, reusing its capacity (no allocation once it is large
// enough), for the capture thread.
void packInto(QByteArray& out, quint8 codec, quint16 seq, const QByteArray* packets,
              qsizetype count);
// Nothing when the input is shorter than the header or lacks the marker. A record that runs
// past the end ends the reading; the packets before it are kept.
std::optional<Unpacked> unpack(QByteArrayView bytes);

// The same reading without copies: calls `visit` with a view of each packet in order until it
// returns false. False when the input is not a frame.
template <typename Visit> bool forEachPacket(QByteArrayView bytes, Visit&& visit) {
    const qsizetype n = bytes.size();
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    if (n < headerSize || b[0] != marker)
        return false;
    qsizetype at = headerSize;
    while (n - at >= 2) {
        const qsizetype length = (qsizetype(b[at]) << 8) | b[at + 1];
        at += 2;
        if (n - at < length || !visit(bytes.sliced(at, length)))
            break;
        at += length;
    }
    return true;
}

} // namespace amarel::AudioFrame

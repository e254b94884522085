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

} // namespace amarel::AudioFrame

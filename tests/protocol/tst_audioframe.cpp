// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol/AudioFrame.h"

#include <QTest>

namespace AudioFrame = amarel::AudioFrame;
using Packets = QList<QByteArray>;

// Checks the binary audio frame format. pack turns a codec byte, a 16-bit sequence number and a
// list of packets into one byte array, and unpack splits such an array back into codec and
// packets. The expected frames show the layout: marker byte A1, codec byte, big-endian sequence
// number, then each packet as a big-endian 16-bit length followed by its bytes. unpack is lenient
// past the header and returns whatever whole records come before a damaged one. packInto writes
// the same layout into a caller's buffer.
Q_DECLARE_METATYPE(std::optional<AudioFrame::Unpacked>)

class TestAudioFrame : public QObject {
    Q_OBJECT
private slots:
    void pack_data();
    void pack();
    void unpack_data();
    void unpack();
    void truncatedAtEveryLength();
    void packIntoReusesBuffer();
};

// fromHex skips characters that are not hex digits, so the spaces in the expected frames only
// group the bytes.
static QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

void TestAudioFrame::pack_data() {
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("seq");
    QTest::addColumn<Packets>("packets");
    QTest::addColumn<QByteArray>("frame");

    // Sequence 0x0102 is written high byte first as 01 02, and the empty packet still gets its
    // 0000 length record.
    QTest::newRow("two packets, one empty")
        << 1 << 0x0102 << Packets{hex("AABB"), QByteArray()} << hex("A1010102 0002AABB 0000");
    QTest::newRow("no packets") << 2 << 0 << Packets{} << hex("A1020000");
    QTest::newRow("seq 65535") << 1 << 65535 << Packets{hex("01")} << hex("A101FFFF 000101");
    // A 65536-byte packet does not fit the 16-bit length and is dropped without a trace, while the
    // packets around it are kept in order.
    QTest::newRow("oversized packet skipped")
        << 1 << 7 << Packets{hex("11"), QByteArray(65536, 'x'), hex("2233")}
        << hex("A1010007 000111 00022233");
    QByteArray largest(65535, 'y');
    // 65535 is the largest length the field holds, written as FFFF.
    QTest::newRow("largest packet kept")
        << 2 << 1 << Packets{largest} << hex("A1020001FFFF") + largest;
}

void TestAudioFrame::pack() {
    QFETCH(int, codec);
    QFETCH(int, seq);
    QFETCH(Packets, packets);
    QFETCH(QByteArray, frame);
    QCOMPARE(AudioFrame::pack(quint8(codec), quint16(seq), packets), frame);
}

void TestAudioFrame::unpack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("codec");
    QTest::addColumn<Packets>("packets");

    QTest::newRow("two packets") << hex("A1010102 0002AABB 0000") << true << 1
                                 << Packets{hex("AABB"), QByteArray()};
    QTest::newRow("header only") << hex("A1020000") << true << 2 << Packets{};
    // A trailing byte too short to be a length is ignored rather than making the frame invalid.
    QTest::newRow("one stray byte") << hex("A1020000 7F") << true << 2 << Packets{};
    // A record that claims 5 bytes with only 2 left is dropped, yet the header still yields a
    // valid frame with no packets.
    QTest::newRow("first record overruns") << hex("A1010000 0005AABB") << true << 1 << Packets{};
    QTest::newRow("third record cut short")
        << hex("A1010000 0001AA 0001BB 0003CC") << true << 1 << Packets{hex("AA"), hex("BB")};
    QTest::newRow("unknown codec kept")
        << hex("A1070000 000101") << true << 7 << Packets{hex("01")};
    QTest::newRow("seq never checked") << hex("A101FFFF") << true << 1 << Packets{};
    QTest::newRow("wrong marker") << hex("A2010000") << false << 0 << Packets{};
    // Three bytes fall short of the header, so there is no frame at all.
    QTest::newRow("three bytes") << hex("A10100") << false << 0 << Packets{};
    QTest::newRow("empty") << QByteArray() << false << 0 << Packets{};
}

void TestAudioFrame::unpack() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(int, codec);
    QFETCH(Packets, packets);
    const auto result = AudioFrame::unpack(bytes);
    QCOMPARE(result.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(int(result->codec), codec);
    QCOMPARE(result->packets, packets);
}

// Every prefix of a valid frame either is no frame (under 4 bytes) or yields a prefix of
// its packets, whole packets only.
void TestAudioFrame::truncatedAtEveryLength() {
    const Packets packets{QByteArray(3, 'a'), QByteArray(), QByteArray(200, 'b'),
                          QByteArray(1, 'c')};
    const QByteArray frame = AudioFrame::pack(1, 9, packets);
    // For these packets the frame is 4 + 5 + 2 + 202 + 3 = 216 bytes. At n = 9 only the first
    // packet is whole, and at n = 11 the empty second packet joins it.
    for (qsizetype n = 0; n <= frame.size(); ++n) {
        const auto result = AudioFrame::unpack(QByteArrayView(frame).first(n));
        if (n < AudioFrame::headerSize) {
            QVERIFY(!result);
            continue;
        }
        QVERIFY(result);
        QVERIFY(result->packets.size() <= packets.size());
        QCOMPARE(result->packets, packets.first(result->packets.size()));
    }
    QCOMPARE(AudioFrame::unpack(frame)->packets, packets);
}

void TestAudioFrame::packIntoReusesBuffer() {
    QByteArray out;
    out.reserve(1024);
    const char* before = out.constData();
    const QByteArray packets[] = {hex("0102"), hex("03")};
    AudioFrame::packInto(out, 1, 2, packets, 2);
    QCOMPARE(out, hex("A1010002 00020102 000103"));
    // The data pointer is unchanged, so packInto wrote into the reserved capacity without
    // reallocating.
    QCOMPARE(out.constData(), before);
}

QTEST_APPLESS_MAIN(TestAudioFrame)
#include "tst_audioframe.moc"

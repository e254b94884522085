// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/MuLawCodec.h"
#include "audio/OpusCodec.h"
#include "tests/audio/AudioTestSignals.h"

#include <QTest>

using namespace amarel;
using namespace amarel::testsignals;

// Qt Test cases for the codec layer: codec ID mapping, the mu-law encode and decode tables, the
// mu-law decoder's three-fold expansion, bit-rate selection, and Opus encoder shape, round trip,
// decoder state and packet rejection. Each `_data` slot feeds the slot of the same name row by row
// through QFETCH.
class TestCodecs : public QObject {
    Q_OBJECT
private slots:
    void codecIds_data();
    void codecIds();
    void muLawEncodeValues_data();
    void muLawEncodeValues();
    void muLawDecodeValues_data();
    void muLawDecodeValues();
    void muLawAllBytesRoundTrip();
    void muLawInterpolation_data();
    void muLawInterpolation();
    void emptyPacketsDecodeToNothing();
    void bitRateChoice_data();
    void bitRateChoice();
    void opusEncoderShape();
    void opusRoundTripOfSpeech();
    void opusDecoderCarriesState();
    void opusRejectsCorruptPacket();
};

// Raw bytes 1 and 2 map to the two known codecs. Bytes 0, 3 and 255 must give an empty optional,
// which the expected column marks as -1.
void TestCodecs::codecIds_data() {
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("expected"); // -1: nothing
    QTest::newRow("0") << 0 << -1;
    QTest::newRow("opus") << 1 << int(CodecID::opus);
    QTest::newRow("mulaw") << 2 << int(CodecID::mulaw);
    QTest::newRow("3") << 3 << -1;
    QTest::newRow("255") << 255 << -1;
}

void TestCodecs::codecIds() {
    QFETCH(int, raw);
    QFETCH(int, expected);
    const auto codec = codecFromRaw(quint8(raw));
    // An empty optional is folded to -1 so that one comparison covers both known and unknown rows.
    // The rawValue checks run in every row and pin the reverse mapping.
    QCOMPARE(codec ? int(*codec) : -1, expected);
    QCOMPARE(rawValue(CodecID::opus), quint8(1));
    QCOMPARE(rawValue(CodecID::mulaw), quint8(2));
}

// Expected bytes are bit-inverted G.711 codes. Inputs at or beyond ±1, and NaN, clamp to the
// extreme codes 0x80 and 0x00, and zero encodes as 0xFF.
void TestCodecs::muLawEncodeValues_data() {
    QTest::addColumn<float>("sample");
    QTest::addColumn<int>("byte");
    QTest::newRow("zero") << 0.0f << 0xFF;
    QTest::newRow("one") << 1.0f << 0x80;
    QTest::newRow("above one") << 7.5f << 0x80;
    QTest::newRow("nan") << std::nanf("") << 0x80;
    QTest::newRow("minus one") << -1.0f << 0x00;
    QTest::newRow("below minus one") << -3.0f << 0x00;
    // 0.5 × 32767 = 16383.5 -> 16383; +132 = 16515: segment 7, mantissa 0 -> ~0x70.
    QTest::newRow("half") << 0.5f << 0x8F;
    // Smallest step: 1/32767 -> 1; +132 = 133: segment 0, mantissa 0 -> 0xFF like zero.
    QTest::newRow("tiny") << float(1.0 / 32767) << 0xFF;
    // -100/32767 -> -100 truncated; 232: segment 0, mantissa 13 -> ~(0x80|0x0D) = 0x72.
    QTest::newRow("small negative") << float(-100.0 / 32767) << 0x72;
}

void TestCodecs::muLawEncodeValues() {
    QFETCH(float, sample);
    QFETCH(int, byte);
    // The whole block holds one value, so the first and last bytes must agree. blockSamples must
    // be 320, the packet size checked below.
    std::vector<float> block(MuLawEncoder::blockSamples, sample);
    MuLawEncoder encoder;
    const auto packet = encoder.encode(block.data());
    QVERIFY(packet);
    QCOMPARE(packet->size(), qsizetype(320));
    QCOMPARE(quint8(packet->at(0)), quint8(byte));
    QCOMPARE(quint8(packet->at(319)), quint8(byte));
}

// Decoded values follow ((mantissa·8 + 132)·2^segment − 132)/32768. Byte 0x80 has segment 7 and
// mantissa 15, giving (252·128 − 132)/32768 ≈ 0.98035; 0x8F has mantissa 0, giving (132·128 −
// 132)/32768.
void TestCodecs::muLawDecodeValues_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<double>("value");
    QTest::newRow("FF") << 0xFF << 0.0;
    QTest::newRow("7F") << 0x7F << 0.0; // negative zero
    QTest::newRow("80") << 0x80 << (252.0 * 128 - 132) / 32768;
    QTest::newRow("00") << 0x00 << -(252.0 * 128 - 132) / 32768;
    QTest::newRow("8F") << 0x8F << (132.0 * 128 - 132) / 32768;
}

void TestCodecs::muLawDecodeValues() {
    QFETCH(int, byte);
    QFETCH(double, value);
    const QByteArray packet(1, char(byte));
    const auto pcm = MuLawDecoder().decode(packet);
    QVERIFY(pcm);
    // A single byte is three equal samples.
    QCOMPARE(pcm->size(), size_t(3));
    // All three samples equal the decoded value because the first byte of a packet has no
    // predecessor to interpolate from.
    for (float x : *pcm)
        QCOMPARE(x, float(value));
    // Cross-checks the formula-derived value for 0x80 against its decimal form, 32124/32768 ≈
    // 0.98035.
    if (byte == 0x80)
        QVERIFY(std::abs(pcm->at(0) - 0.98035) < 1e-5);
}

void TestCodecs::muLawAllBytesRoundTrip() {
    // Every code decodes to a value that encodes back to the same code (0x7F, negative zero,
    // comes back as 0xFF).
    for (int byte = 0; byte < 256; ++byte) {
        // muLawDecodeSample gives the 16-bit value before scaling, so the round trip is checked
        // without float rounding.
        const qint16 pcm = muLawDecodeSample(quint8(byte));
        const quint8 back = muLawEncodeSample(pcm);
        QCOMPARE(int(back), byte == 0x7F ? 0xFF : byte);
    }
}

// Rows show the interpolation rule. The first byte is repeated three times, and each later byte
// ramps linearly from the previous value in thirds, so its third sample equals the new value. For
// FF then 80 that gives 0, 0, 0, top/3, 2·top/3, top.
void TestCodecs::muLawInterpolation_data() {
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QList<float>>("samples");
    const float top = float((252.0 * 128 - 132) / 32768);
    QTest::newRow("FF 80") << QByteArray("\xFF\x80", 2)
                           << QList<float>{0, 0, 0, top / 3, 2 * top / 3, top};
    QTest::newRow("80 FF") << QByteArray("\x80\xFF", 2)
                           << QList<float>{top, top, top, top - top / 3, top - 2 * top / 3, 0};
    QTest::newRow("single 00") << QByteArray("\x00", 1) << QList<float>{-top, -top, -top};
}

void TestCodecs::muLawInterpolation() {
    QFETCH(QByteArray, packet);
    QFETCH(QList<float>, samples);
    const auto pcm = MuLawDecoder().decode(packet);
    QVERIFY(pcm);
    QCOMPARE(pcm->size(), size_t(samples.size()));
    // The 1e-6 tolerance absorbs float rounding in the thirds, and the failing index k is printed.
    for (qsizetype k = 0; k < samples.size(); ++k)
        QVERIFY2(std::abs(pcm->at(size_t(k)) - samples[k]) < 1e-6, qPrintable(QString::number(k)));

    // Interpolation starts afresh with each packet: decoding twice gives the same.
    MuLawDecoder decoder;
    QCOMPARE(*decoder.decode(packet), *decoder.decode(packet));
}

// An empty packet yields an empty optional from both decoders rather than an empty sample vector.
void TestCodecs::emptyPacketsDecodeToNothing() {
    QVERIFY(!MuLawDecoder().decode(QByteArray()));
    auto opus = OpusDecoder::create();
    QVERIFY(opus);
    QVERIFY(!opus->decode(QByteArray()));
}

// chooseBitRate picks the applicable rate nearest the wanted one, an equal distance going to
// whichever comes first in the list, and an empty list gives no rate. For example, 24000 against
// {20000, 28000}: both are 4000 away, so 20000 wins.
void TestCodecs::bitRateChoice_data() {
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QList<int>>("applicable");
    QTest::addColumn<int>("chosen"); // -1: nothing
    QTest::newRow("exact") << 24000 << QList<int>{16000, 24000, 32000} << 24000;
    QTest::newRow("tie: first listed") << 24000 << QList<int>{20000, 28000} << 20000;
    QTest::newRow("tie, other order") << 24000 << QList<int>{28000, 20000} << 28000;
    QTest::newRow("below all") << 1000 << QList<int>{6000, 8000} << 6000;
    QTest::newRow("above all") << 510000 << QList<int>{6000, 64000} << 64000;
    QTest::newRow("empty") << 24000 << QList<int>{} << -1;
    // The last rows use the shipped list: 27000 and 28000 both still resolve to 24000.
    QTest::newRow("ours, 24000") << 24000 << opusApplicableBitRates() << 24000;
    QTest::newRow("ours, 27000") << 27000 << opusApplicableBitRates() << 24000;
    QTest::newRow("ours, 28000") << 28000 << opusApplicableBitRates() << 24000;
}

void TestCodecs::bitRateChoice() {
    QFETCH(int, wanted);
    QFETCH(QList<int>, applicable);
    QFETCH(int, chosen);
    QCOMPARE(chooseBitRate(wanted, applicable).value_or(-1), chosen);
}

void TestCodecs::opusEncoderShape() {
    // Asks for 27000 bit/s. The bitRate check below shows that create rounds this through the same
    // choice to 24000.
    auto encoder = OpusEncoder::create(27000);
    QVERIFY(encoder);
    QCOMPARE(encoder->codec(), CodecID::opus);
    QCOMPARE(encoder->inputFormat(), AudioFormats::pcm48);
    // 960 samples at the 48 kHz PCM input format make one 20 ms frame.
    QCOMPARE(encoder->frameSize(), 960u);
    QCOMPARE(encoder->bitRate(), 24000);
    QVERIFY(OpusEncoder::maxPacketBytes >= 1500);

    // The average packet size follows the bit rate: 20 ms at 24 kbit/s is about 60 bytes.
    const auto voice = speechLike(960 * 100);
    qsizetype bytes = 0;
    for (int k = 0; k < 100; ++k) {
        const auto packet = encoder->encode(voice.data() + k * 960);
        QVERIFY(packet);
        bytes += packet->size();
    }
    QVERIFY2(bytes / 100 > 30 && bytes / 100 < 90, qPrintable(QString::number(bytes / 100)));
}

void TestCodecs::opusRoundTripOfSpeech() {
    auto encoder = OpusEncoder::create(24000);
    auto decoder = OpusDecoder::create();
    QVERIFY(encoder && decoder);
    // 100 packets of 960 samples at 48 kHz make 2 s.
    const int packets = 100; // 2 s
    const auto input = speechLike(960 * packets);
    std::vector<float> output;
    for (int k = 0; k < packets; ++k) {
        const auto packet = encoder->encode(input.data() + k * 960);
        QVERIFY(packet);
        const auto pcm = decoder->decode(*packet);
        QVERIFY(pcm);
        QCOMPARE(pcm->size(), size_t(960));
        output.insert(output.end(), pcm->begin(), pcm->end());
    }
    // The codec delays by its look-ahead; the best fit lies within a few samples of it.
    const int lookahead = encoder->lookahead();
    // Leaving 2000 samples unused at the end gives room for the lags tried below, up to lookahead
    // + 120.
    const int count = int(input.size()) - 2000;
    int bestLag = 0;
    double best = -1.0;
    // Searches the 33 lags centred on the look-ahead, clamped at 0 so that no negative lag is
    // tried.
    for (int lag = std::max(lookahead - 16, 0); lag <= lookahead + 16; ++lag) {
        const double c = correlation(input, output, lag, count);
        if (c > best) {
            best = c;
            bestLag = lag;
        }
    }
    QVERIFY2(best > 0.9, qPrintable(QStringLiteral("correlation %1 at lag %2 (look-ahead %3)")
                                        .arg(best)
                                        .arg(bestLag)
                                        .arg(lookahead)));
    // Far from the delay the signals do not line up.
    QVERIFY(correlation(input, output, lookahead + 120, count) < best - 0.3);
    // Level preserved within 2 dB.
    const double ratio = rms(output.data() + bestLag, count) / rms(input.data(), count);
    // 0.79 and 1.26 are 10^(∓2/20), the ±2 dB band.
    QVERIFY2(ratio > 0.79 && ratio < 1.26, qPrintable(QString::number(ratio)));
}

void TestCodecs::opusDecoderCarriesState() {
    auto encoder = OpusEncoder::create(24000);
    QVERIFY(encoder);
    const int packets = 50;
    const auto input = speechLike(960 * packets);
    QList<QByteArray> encoded;
    for (int k = 0; k < packets; ++k)
        encoded.append(*encoder->encode(input.data() + k * 960));

    // One decoder for the stream versus a fresh decoder for every packet: only the first
    // continues the signal across packet boundaries.
    auto decodeStream = [&](bool fresh) {
        std::vector<float> out;
        auto shared = OpusDecoder::create();
        for (const QByteArray& packet : encoded) {
            // In the fresh case every packet gets a new decoder with no history from the packet
            // before; shared is created but unused then.
            auto own = fresh ? OpusDecoder::create() : nullptr;
            const auto pcm = (fresh ? own : shared)->decode(packet);
            out.insert(out.end(), pcm->begin(), pcm->end());
        }
        return out;
    };
    const auto carried = decodeStream(false);
    const auto restarted = decodeStream(true);
    // count leaves 1000 samples of room for the look-ahead lag.
    const int count = int(input.size()) - 1000;
    const int lag = encoder->lookahead();
    const double withState = correlation(input, carried, lag, count);
    const double without = correlation(input, restarted, lag, count);
    QVERIFY2(withState > 0.9, qPrintable(QString::number(withState)));
    // Carried state must beat per-packet restarts by more than 0.1 in correlation.
    QVERIFY2(withState - without > 0.1,
             qPrintable(QStringLiteral("%1 vs %2").arg(withState).arg(without)));
}

void TestCodecs::opusRejectsCorruptPacket() {
    auto decoder = OpusDecoder::create();
    QVERIFY(decoder);
    // Table of contents "code 3" with a frame count of 0 is not a valid packet.
    QVERIFY(!decoder->decode(QByteArray("\x03\x00", 2)));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication and runs the private slots in declaration order.
QTEST_GUILESS_MAIN(TestCodecs)
#include "tst_codecs.moc"

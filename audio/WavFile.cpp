// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/WavFile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace amarel {
namespace {
constexpr int outputRate = 48000;

quint32 u32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}
quint16 u16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}
} // namespace

// The whole file is read into memory and its chunks are walked for fmt and data. Frames are then
// averaged to mono and, when the rate differs from 48 kHz, resampled by linear interpolation.
std::optional<QVector<float>> readWavAs48kMono(const QString& path, QString* error) {
    // Sets *error only when a pointer was given, and always yields nullopt.
    auto fail = [error](const QString& why) -> std::optional<QVector<float>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return fail(QStringLiteral("not a WAVE file"));

    // The zero defaults make a file without a fmt chunk fail the format check below.
    int format = 0, channels = 0, rate = 0, bits = 0;
    QByteArrayView data;
    qsizetype at = 12;
    // Each chunk needs its 8-byte id and size header; a trailing fragment shorter than that ends
    // the walk.
    while (at + 8 <= bytes.size()) {
        const QByteArrayView id(bytes.constData() + at, 4);
        const qsizetype size = u32(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // A chunk claiming more than the file holds is cut to the bytes present, so a truncated
        // data chunk still yields its samples.
        const qsizetype available = std::min<qsizetype>(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            format = u16(bytes.constData() + body);
            channels = u16(bytes.constData() + body + 2);
            rate = int(u32(bytes.constData() + body + 4));
            bits = u16(bytes.constData() + body + 14);
            // For WAVE_FORMAT_EXTENSIBLE, the real format code is the first two bytes of the
            // sub-format, found at offset 24.
            if (format == 0xFFFE && available >= 26) // extensible: the sub-format's first two bytes
                format = u16(bytes.constData() + body + 24);
        } else if (id == "data") {
            // When several data chunks appear, the last one wins.
            data = QByteArrayView(bytes.constData() + body, available);
        }
        // Chunk bodies are padded to an even length, so a 13-byte chunk advances the walk by 8 +
        // 14 bytes.
        at = body + size + (size & 1);
    }
    const bool pcm16 = format == 1 && bits == 16;
    const bool float32 = format == 3 && bits == 32;
    if (!(pcm16 || float32) || channels < 1 || rate < 1000 || rate > 384000)
        return fail(QStringLiteral("unsupported WAVE format (16-bit PCM or 32-bit float only)"));

    // Bytes per frame: stereo 16-bit, for example, is 4. Any trailing partial frame is dropped by
    // the division below.
    const int frameBytes = channels * bits / 8;
    const qsizetype frames = data.size() / frameBytes;
    QVector<float> mono(frames);
    for (qsizetype f = 0; f < frames; ++f) {
        const char* p = data.data() + f * frameBytes;
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            // Int16 samples are divided by 32768; float samples are taken as stored.
            sum += pcm16 ? float(qint16(u16(p + c * 2))) / 32768.0f
                         : qFromLittleEndian<float>(p + c * 4);
        }
        mono[f] = sum / float(channels);
    }
    if (rate == outputRate)
        return mono;
    // For example, 44100 frames at 44100 Hz give 48000 output frames. An empty data chunk gives
    // none, so the loop never indexes mono.
    const qsizetype outFrames = qsizetype(double(frames) * outputRate / rate);
    QVector<float> out(outFrames);
    for (qsizetype k = 0; k < outFrames; ++k) {
        const double pos = double(k) * rate / outputRate;
        const qsizetype i = qsizetype(pos);
        const float frac = float(pos - double(i));
        // Neighbours past the end are clamped to the last frame. At 44.1 kHz, output k=1 reads pos
        // 0.91875, so it mixes frames 0 and 1 with frac 0.91875.
        const float a = mono[std::min(i, frames - 1)];
        const float b = mono[std::min(i + 1, frames - 1)];
        out[k] = a + (b - a) * frac;
    }
    return out;
}

WavWriter::WavWriter(const QString& path)
    : m_file(path) {}

WavWriter::~WavWriter() {
    close();
}

// Truncates the file and writes a header with zero sizes; the file position then sits at byte 44,
// where the samples begin.
bool WavWriter::open() {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_dataBytes = 0;
    writeHeader();
    return true;
}

void WavWriter::write(const float* samples, int count) {
    if (!m_file.isOpen() || count <= 0)
        return;
    // The buffer is reused across calls, at two bytes per sample.
    m_buffer.resize(qsizetype(count) * 2);
    char* out = m_buffer.data();
    for (int k = 0; k < count; ++k) {
        const float clamped = std::clamp(samples[k], -1.0f, 1.0f);
        // Each sample is clamped to [-1, 1], scaled by 32767 and rounded to the nearest integer.
        qToLittleEndian<qint16>(qint16(std::lround(clamped * 32767.0f)), out + k * 2);
    }
    m_file.write(m_buffer);
    m_dataBytes += quint32(count) * 2;
}

// Rewriting the header moves to offset 0, so the end position is restored for later writes.
void WavWriter::flush() {
    if (!m_file.isOpen())
        return;
    const qint64 end = m_file.pos();
    writeHeader();
    m_file.seek(end);
    m_file.flush();
}

void WavWriter::close() {
    if (!m_file.isOpen())
        return;
    writeHeader();
    m_file.close();
}

void WavWriter::writeHeader() {
    char h[44];
    memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the samples.
    qToLittleEndian<quint32>(36 + m_dataBytes, h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);              // PCM
    qToLittleEndian<quint16>(1, h + 22);              // mono
    qToLittleEndian<quint32>(outputRate, h + 24);     // sample rate
    // 48000 samples per second at 2 bytes each.
    qToLittleEndian<quint32>(outputRate * 2, h + 28); // byte rate
    qToLittleEndian<quint16>(2, h + 32);              // block align
    qToLittleEndian<quint16>(16, h + 34);             // bits
    memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(m_dataBytes, h + 40);
    m_file.seek(0);
    m_file.write(h, sizeof h);
}

} // namespace amarel

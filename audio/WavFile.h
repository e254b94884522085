// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QString>
#include <QVector>
#include <optional>

namespace amarel {

// Mono 48 kHz float samples read from a RIFF/WAVE file (16-bit PCM or 32-bit float, any
// channel count and rate: channels are averaged, other rates resampled linearly).
std::optional<QVector<float>> readWavAs48kMono(const QString& path, QString* error = nullptr);

// Writes 48 kHz mono 16-bit PCM, fixing the header sizes on every flush so the file is
// playable even if the program is killed.
class WavWriter {
public:
    explicit WavWriter(const QString& path);
    ~WavWriter();
    bool open();
    void write(const float* samples, int count);
    void flush();
    void close();
    QString errorString() const { return m_file.errorString(); }

private:
    void writeHeader();
    QFile m_file;
    quint32 m_dataBytes = 0;
    QByteArray m_buffer;
};

} // namespace amarel

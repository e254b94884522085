// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioDevice.h"

#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

class QAudioDevice;
class QAudioSink;
class QAudioSource;
class QIODevice;
class QTimer;

namespace amarel {

class QtAudioDevice;

// The sink and source of a QtAudioDevice and their tick, all on the audio thread. Every buffer is
// sized when the object is made; a tick only copies, converts and calls the device's callbacks.
class QtAudioStreams : public QObject {
public:
    struct Opened {
        std::optional<QString> error;
        AudioDevice::Info info;
    };

    explicit QtAudioStreams(QtAudioDevice& owner);
    ~QtAudioStreams() override;

    // A null input opens the output alone. The generation comes back with a loss.
    Opened open(const QAudioDevice& output, const QAudioDevice& input, quint64 generation);
    void close();

private:
    void lost();
    void tick();
    void readCapture();
    void writeRender();

    QtAudioDevice& m_owner;
    QTimer* m_tick;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QAudioSource> m_source;
    // Qt deletes these devices itself when a stream dies with the server.
    QPointer<QIODevice> m_out;
    QPointer<QIODevice> m_in;
    bool m_outputFloat = true;
    bool m_inputFloat = true;
    quint64 m_generation = 0;
    std::vector<float> m_capture;
    std::vector<float> m_render;
    std::vector<char> m_bytes;
    std::vector<qint16> m_int16;
};

} // namespace amarel

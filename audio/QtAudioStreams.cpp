// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/QtAudioStreams.h"

#include "audio/AudioLog.h"
#include "audio/QtAudioDevice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QTimer>
#include <algorithm>

namespace amarel {

namespace {
// Both streams are opened at this rate, in mono, and the tick interval below is derived from it.
constexpr int SampleRate = 48000;
// Room for one second per tick: far more than a tick ever brings, so Qt never has to keep
// a remainder (which it would allocate for).
constexpr int MaxFrames = SampleRate;

// Both directions use the same format apart from the sample type, so float and Int16 can each be
// tried against one device.
QAudioFormat format(QAudioFormat::SampleFormat sampleFormat) {
    QAudioFormat result;
    result.setSampleRate(SampleRate);
    result.setChannelCount(1);
    result.setSampleFormat(sampleFormat);
    return result;
}

// A stop through close() or stop() carries NoError; only a stop with an error set counts as the
// stream being lost.
bool isStoppedByFailure(QAudio::State state, QAudio::Error error) {
    return state == QAudio::StoppedState && error != QAudio::NoError;
}
} // namespace

// All four buffers get MaxFrames entries here so that a tick never allocates. m_bytes is sized in
// float bytes, which also covers the Int16 reads that land in it.
QtAudioStreams::QtAudioStreams(QtAudioDevice& owner)
    : m_owner(owner)
    , m_tick(new QTimer(this))
    , m_capture(MaxFrames)
    , m_render(MaxFrames)
    , m_bytes(MaxFrames * sizeof(float))
    , m_int16(MaxFrames) {
    m_tick->setTimerType(Qt::PreciseTimer);
    connect(m_tick, &QTimer::timeout, this, [this] { tick(); });
}

QtAudioStreams::~QtAudioStreams() = default;

QtAudioStreams::Opened QtAudioStreams::open(const QAudioDevice& output, const QAudioDevice& input,
                                            quint64 generation) {
    // Reopening first releases the streams from any earlier open, so at most one sink and one
    // source exist at a time.
    close();
    // Kept for lost(), which hands it back to the owner so that a loss can be matched to this
    // open.
    m_generation = generation;
    Opened result;
    const QAudioFormat floatFormat = format(QAudioFormat::Float);
    const QAudioFormat int16Format = format(QAudioFormat::Int16);

    // Float is preferred; otherwise the device gets Int16 and the tick converts in both
    // directions.
    m_outputFloat = output.isFormatSupported(floatFormat);
    const QAudioFormat outputFormat = m_outputFloat ? floatFormat : int16Format;
    m_sink = std::make_unique<QAudioSink>(output, outputFormat);
    // bytesForDuration takes microseconds, hence the factor of 1000. The device may grant a
    // different size, which is read back below.
    m_sink->setBufferSize(outputFormat.bytesForDuration(QtAudioDevice::RequestedOutputMs * 1000));
    m_out = m_sink->start();
    // A null device, or a sink that stopped at once, means the output failed. close() undoes the
    // partial setup before the error is returned.
    if (!m_out || m_sink->state() == QAudio::StoppedState) {
        result.error =
            QStringLiteral("Could not open the audio output %1").arg(output.description());
        close();
        return result;
    }
    // Connected only after a successful start, so a failure inside start() is reported through the
    // error above rather than through lost().
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (m_sink && isStoppedByFailure(state, m_sink->error()))
            lost();
    });

    // Without an input only the sink is opened, and m_in stays null so the tick skips capture.
    if (!input.isNull()) {
        m_inputFloat = input.isFormatSupported(floatFormat);
        const QAudioFormat inputFormat = m_inputFloat ? floatFormat : int16Format;
        m_source = std::make_unique<QAudioSource>(input, inputFormat);
        m_source->setBufferSize(
            inputFormat.bytesForDuration(QtAudioDevice::RequestedInputMs * 1000));
        m_in = m_source->start();
        if (!m_in || m_source->state() == QAudio::StoppedState) {
            result.error =
                QStringLiteral("Could not open the microphone %1").arg(input.description());
            close();
            return result;
        }
        connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            if (m_source && isStoppedByFailure(state, m_source->error()))
                lost();
        });
        result.info.inputName = input.description();
    }

    result.info.outputName = output.description();
    // Frames are computed from the size Qt actually granted, in the output's chosen sample width.
    result.info.bufferFrames = int(m_sink->bufferSize() / outputFormat.bytesPerFrame());
    qCDebug(lcAudio) << "audio output" << output.description() << "buffer"
                     << result.info.bufferFrames << "frames," << (m_outputFloat ? "float" : "int16")
                     << "; input" << input.description() << (m_inputFloat ? "float" : "int16");
    // A third of the granted output buffer keeps it topped up without busy ticking.
    const int bufferMs = result.info.bufferFrames * 1000 / SampleRate;
    // For example, a granted 4800 frames is 100 ms; a third of that is 33, clamped to a 10 ms
    // tick. A grant of 960 frames is 20 ms and gives a 6 ms tick.
    m_tick->start(std::clamp(bufferMs / 3, 2, 10));
    tick(); // fill the output buffer at once
    return result;
}

void QtAudioStreams::close() {
    // The timer stops first so that no tick runs against streams being torn down.
    m_tick->stop();
    m_out = nullptr;
    m_in = nullptr;
    // Destroy the source first: the sink's destructor spins this thread's event loop.
    if (m_source) {
        // Disconnecting before stop() keeps the stop's own state change from reaching lost().
        m_source->disconnect(this);
        m_source->stop();
        m_source.reset();
    }
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.reset();
    }
}

// The main thread closes the streams: here we are inside a stream's own signal.
void QtAudioStreams::lost() {
    m_tick->stop();
    // The lambda captures the owner and the generation by value, not this. It runs queued in the
    // owner's thread after the current signal returns.
    QtAudioDevice* owner = &m_owner;
    QMetaObject::invokeMethod(
        owner, [owner, generation = m_generation] { owner->streamsLost(generation); },
        Qt::QueuedConnection);
}

void QtAudioStreams::tick() {
    // Within one tick, capture is read before render is written.
    if (m_in)
        readCapture();
    if (m_out && m_sink)
        writeRender();
}

void QtAudioStreams::readCapture() {
    const int bytesPerFrame = m_inputFloat ? int(sizeof(float)) : int(sizeof(qint16));
    // Float input is read straight into m_capture; Int16 input lands in m_bytes and is converted
    // into m_capture.
    char* into = m_inputFloat ? reinterpret_cast<char*>(m_capture.data()) : m_bytes.data();
    const qint64 capacity = qint64(MaxFrames) * bytesPerFrame;
    // Reads repeat while each one fills the whole capacity, so a backlog longer than one second is
    // drained within a single tick.
    for (;;) {
        // m_in is a QPointer and turns null if Qt deleted the device in the meantime.
        const qint64 bytes = m_in ? m_in->read(into, capacity) : 0;
        if (bytes <= 0)
            return;
        const int frames = int(bytes / bytesPerFrame);
        if (!m_inputFloat) {
            const auto* samples = reinterpret_cast<const qint16*>(m_bytes.data());
            for (int i = 0; i < frames; ++i)
                m_capture[i] = samples[i] / 32768.f;
        }
        if (m_owner.onCapture && frames > 0)
            m_owner.onCapture(m_capture.data(), frames);
        // A short read means the source is drained for now.
        if (bytes < capacity)
            return;
    }
}

void QtAudioStreams::writeRender() {
    const int bytesPerFrame = m_outputFloat ? int(sizeof(float)) : int(sizeof(qint16));
    // Only what the sink can take now, capped by the buffer size. For example, 1920 bytes free in
    // Int16 is 960 frames.
    const int frames = int(std::min<qsizetype>(m_sink->bytesFree() / bytesPerFrame, MaxFrames));
    if (frames <= 0)
        return;
    // Zeroing first means silence goes out if there is no render callback or the callback leaves
    // samples untouched.
    std::fill_n(m_render.begin(), frames, 0.f);
    if (m_owner.onRender)
        m_owner.onRender(m_render.data(), frames);
    const char* bytes = reinterpret_cast<const char*>(m_render.data());
    if (!m_outputFloat) {
        for (int i = 0; i < frames; ++i)
            m_int16[i] = qint16(std::clamp(m_render[i] * 32768.f, -32768.f, 32767.f));
        bytes = reinterpret_cast<const char*>(m_int16.data());
    }
    m_out->write(bytes, qint64(frames) * bytesPerFrame);
}

} // namespace amarel

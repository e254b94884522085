// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioDevice.h"
#include "audio/OutputRoute.h"
#include "platform/Clock.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QMediaDevices>
#include <QObject>
#include <memory>

namespace amarel {

class QtAudioStreams;
class PulseServerWatcher;

// The sound hardware on Qt Multimedia (PulseAudio, or PipeWire through its Pulse layer):
// the default output and input at 48 kHz mono float (16-bit integer converted when float is
// refused), driven on one audio thread (shared by all devices of the process) in 5 ms ticks with
// buffers of 10-20 ms.
//
// Events: a default device that changed, or a device in use that disappeared, is a
// configuration change; streams that died with the sound server and could be opened again
// are a reset of the media services (the device reopens them itself, then tells); a change of
// the default output's active port is a route change. Headphones are read from that port
// (PulseAudio's port type and device bus, through libpulse), or guessed from the device's
// name where no PulseAudio server answers. PulseAudio's cork requests are not surfaced by Qt
// Multimedia, so onInterruptionEnded is never called.
class QtAudioDevice final : public QObject, public AudioDevice {
    Q_OBJECT
public:
    explicit QtAudioDevice(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~QtAudioDevice() override;

    std::optional<QString> start(bool withInput) override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    Info info() const override;
    bool headphonesConnected() const override;

    using OutputRoute = amarel::OutputRoute;
    static bool isHeadphoneRoute(const OutputRoute& route);
    // The fallback without PulseAudio port data: a device name or id that says so.
    static bool looksLikeHeadphones(const QString& text);

    // What we ask of the sound server; info() says what was granted.
    static constexpr int RequestedOutputMs = 20;
    static constexpr int RequestedInputMs = 10;
    // How long a lost sound server is waited for between attempts to reopen.
    static constexpr Milliseconds RetryInterval{1000};

private:
    friend class QtAudioStreams;

    void checkConfiguration();
    void streamsLost(quint64 generation);
    void retry();
    void serverUpdated();
    // The sound server's default device when Qt lists it, else Qt's idea of the default.
    QAudioDevice defaultDevice(bool input) const;
    std::optional<QString> openStreams(bool withInput);
    void closeStreams();

    QtAudioStreams* m_streams = nullptr; // lives on the audio thread
    std::unique_ptr<PulseServerWatcher> m_watcher;
    QMediaDevices m_mediaDevices;
    std::unique_ptr<Timer> m_retryTimer;

    // Main thread.
    bool m_running = false;
    bool m_withInput = false;
    bool m_lost = false;
    quint64 m_generation = 0;
    QByteArray m_outputId;
    QByteArray m_inputId;
    Info m_info;
    bool m_haveRoute = false;
    OutputRoute m_route;
    bool m_routeHeadphones = false;
};

} // namespace amarel

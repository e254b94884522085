// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/OutputRoute.h"

#include <QByteArray>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <pulse/pulseaudio.h>

class QObject;

namespace amarel {

// The sound server's default sink and source and the default sink's active port, kept current
// through a libpulse subscription on a PulseAudio main loop thread of its own. Qt Multimedia
// 6.4 exposes no port types and does not follow a change of the server's default device.
class PulseServerWatcher {
public:
    struct State {
        QByteArray defaultSink;
        QByteArray defaultSource;
        std::optional<OutputRoute> route;
    };

    // `changed` is queued to `context`'s thread after each new description or a broken
    // connection.
    PulseServerWatcher(QObject* context, std::function<void()> changed);
    ~PulseServerWatcher();
    PulseServerWatcher(const PulseServerWatcher&) = delete;
    PulseServerWatcher& operator=(const PulseServerWatcher&) = delete;

    // Connects unless connected; waits a moment for the first description of the server.
    bool connect();
    // Nothing while no server answers.
    std::optional<State> state() const;
    // The connection to the server broke (it went away).
    bool failed() const;

private:
    bool open();
    void disconnect();

    // The callbacks below run on the PulseAudio loop thread.
    void publish(std::optional<State> state, bool failed);
    static void stateChanged(pa_context* pulse, void* self);
    static void eventArrived(pa_context* pulse, pa_subscription_event_type_t, uint32_t, void* self);
    void query(pa_context* pulse);
    static void serverInfo(pa_context* pulse, const pa_server_info* info, void* self);
    static void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self);

    QObject* m_context;
    std::function<void()> m_changed;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_pulse = nullptr;
    State m_pending; // loop thread: server info waiting for its sink
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::optional<State> m_state;
    bool m_failed = false;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/PulseServerWatcher.h"

#include <QObject>
#include <chrono>

namespace amarel {

namespace {
// How long connecting waits for PulseAudio to describe its default devices (a local server
// answers in about a millisecond; a refused connection fails at once).
constexpr auto RouteWait = std::chrono::milliseconds(2000);
} // namespace

PulseServerWatcher::PulseServerWatcher(QObject* context, std::function<void()> changed)
    : m_context(context)
    , m_changed(std::move(changed)) {}

PulseServerWatcher::~PulseServerWatcher() {
    disconnect();
}

bool PulseServerWatcher::connect() {
    bool connected = false;
    {
        std::lock_guard lock(m_mutex);
        // A live context that has not failed is reused; otherwise a fresh one is opened.
        connected = m_pulse && !m_failed;
    }
    if (!connected && !open())
        return false;
    std::unique_lock lock(m_mutex);
    // Waits at most RouteWait for the loop thread's first publish, and a failure wakes it early.
    // On an existing connection that already has a description, the predicate holds and it returns
    // at once.
    m_cv.wait_for(lock, RouteWait, [this] { return m_state.has_value() || m_failed; });
    return m_state.has_value();
}

std::optional<PulseServerWatcher::State> PulseServerWatcher::state() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

bool PulseServerWatcher::failed() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

bool PulseServerWatcher::open() {
    // Drops any previous context first, including a failed one, which also clears the published
    // state.
    disconnect();
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_pulse = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Amarel");
    if (!m_pulse) {
        disconnect();
        return false;
    }
    // The state callback is set before connecting so the ready or failed transition cannot be
    // missed; NOAUTOSPAWN keeps libpulse from starting a server when none is running.
    pa_context_set_state_callback(m_pulse, &PulseServerWatcher::stateChanged, this);
    if (pa_context_connect(m_pulse, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_loop) < 0) {
        disconnect();
        return false;
    }
    return true;
}

void PulseServerWatcher::disconnect() {
    // The loop thread is stopped first, so no callback runs while the context and loop are freed.
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_pulse) {
        pa_context_disconnect(m_pulse);
        pa_context_unref(m_pulse);
        m_pulse = nullptr;
    }
    if (m_loop) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    std::lock_guard lock(m_mutex);
    // A new connection starts with no description and no failure, so connect waits for fresh data.
    m_state.reset();
    m_pending = State{};
    m_failed = false;
}

void PulseServerWatcher::publish(std::optional<State> state, bool failed) {
    {
        std::lock_guard lock(m_mutex);
        // The mutex guards m_state and m_failed against the main thread's readers; the waiter in
        // connect is woken after the lock is released.
        m_state = std::move(state);
        m_failed = failed;
    }
    m_cv.notify_all();
    // `changed` runs later on the context's thread, not on this loop thread.
    QMetaObject::invokeMethod(m_context, m_changed, Qt::QueuedConnection);
}

void PulseServerWatcher::stateChanged(pa_context* pulse, void* self) {
    auto* watcher = static_cast<PulseServerWatcher*>(self);
    switch (pa_context_get_state(pulse)) {
    case PA_CONTEXT_READY:
        // Subscribes to sink and server events, then asks for the first description; each later
        // event asks again.
        pa_context_set_subscribe_callback(pulse, &PulseServerWatcher::eventArrived, self);
        if (pa_operation* op = pa_context_subscribe(
                pulse,
                pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
                nullptr, nullptr))
            pa_operation_unref(op);
        watcher->query(pulse);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // A failed or ended connection publishes no description, so state() is empty and failed()
        // true until the next open.
        watcher->publish(std::nullopt, true);
        break;
    default:
        break;
    }
}

void PulseServerWatcher::eventArrived(pa_context* pulse, pa_subscription_event_type_t, uint32_t,
                                      void* self) {
    // The event's kind and index are ignored: any sink or server event rereads the whole
    // description.
    static_cast<PulseServerWatcher*>(self)->query(pulse);
}

void PulseServerWatcher::query(pa_context* pulse) {
    if (pa_operation* op = pa_context_get_server_info(pulse, &PulseServerWatcher::serverInfo, this))
        pa_operation_unref(op);
}

void PulseServerWatcher::serverInfo(pa_context* pulse, const pa_server_info* info, void* self) {
    auto* watcher = static_cast<PulseServerWatcher*>(self);
    State state;
    if (info && info->default_source_name)
        state.defaultSource = info->default_source_name;
    // Without a default sink no route can be looked up, so the description is published with the
    // source alone.
    if (!info || !info->default_sink_name) {
        watcher->publish(state, false);
        return;
    }
    state.defaultSink = info->default_sink_name;
    // The partial description waits in m_pending for sinkInfo, which completes and publishes it;
    // if the sink request cannot be sent, it is published without a route.
    watcher->m_pending = state;
    if (pa_operation* op = pa_context_get_sink_info_by_name(pulse, info->default_sink_name,
                                                            &PulseServerWatcher::sinkInfo, self))
        pa_operation_unref(op);
    else
        watcher->publish(state, false);
}

void PulseServerWatcher::sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto* watcher = static_cast<PulseServerWatcher*>(self);
    State state = watcher->m_pending;
    // libpulse calls this with the sink and eol 0, then once more with eol above 0 to end the
    // list; a negative eol is an error, after which the description goes out without a route.
    if (eol < 0) {
        watcher->publish(state, false);
        return;
    }
    // The end-of-list call publishes nothing, because the sink's own call already did.
    if (eol > 0 || !info)
        return;
    OutputRoute route;
    route.sink = info->name;
    if (info->active_port) {
        route.port = info->active_port->name;
        route.portType = int(info->active_port->type);
    }
    // Bus and form factor are optional properties; missing ones stay empty.
    if (const char* bus = pa_proplist_gets(info->proplist, PA_PROP_DEVICE_BUS))
        route.bus = bus;
    if (const char* formFactor = pa_proplist_gets(info->proplist, PA_PROP_DEVICE_FORM_FACTOR))
        route.formFactor = formFactor;
    state.route = route;
    watcher->publish(state, false);
}

} // namespace amarel

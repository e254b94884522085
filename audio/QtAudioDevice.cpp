// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/QtAudioDevice.h"

#include "audio/AudioLog.h"
#include "audio/AudioThread.h"
#include "audio/PulseServerWatcher.h"
#include "audio/QtAudioStreams.h"

#include <algorithm>
#include <pulse/pulseaudio.h>

namespace amarel {

namespace {
// Returns a null QAudioDevice when no entry has the id; callers then fall back to Qt's default.
QAudioDevice findDevice(const QList<QAudioDevice>& devices, const QByteArray& id) {
    for (const QAudioDevice& device : devices)
        if (device.id() == id)
            return device;
    return {};
}
} // namespace

QtAudioDevice::QtAudioDevice(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_retryTimer(clock.createTimer()) {
    // The streams object runs on the audio thread shared by all devices; every call into it below
    // is a blocking queued call.
    m_streams = new QtAudioStreams(*this);
    m_streams->moveToThread(sharedAudioThread());

    m_retryTimer->setSingleShot(true);
    m_retryTimer->setCallback([this] { retry(); });
    connect(&m_mediaDevices, &QMediaDevices::audioOutputsChanged, this,
            [this] { checkConfiguration(); });
    connect(&m_mediaDevices, &QMediaDevices::audioInputsChanged, this,
            [this] { checkConfiguration(); });

    // `changed` is queued to this object's thread, so serverUpdated always runs on the main
    // thread.
    m_watcher = std::make_unique<PulseServerWatcher>(this, [this] { serverUpdated(); });
    if (!m_watcher->connect())
        qCInfo(lcAudio) << "no PulseAudio server information; headphones are guessed from the "
                           "output's name";
    // Records the initial route: with m_haveRoute still false no route change is reported, and
    // checkConfiguration returns because nothing is running yet.
    serverUpdated();
}

QtAudioDevice::~QtAudioDevice() {
    // stop closes the streams while the watcher still exists; resetting the watcher then ends its
    // loop thread before this object goes.
    stop();
    m_watcher.reset();
    // Closed by stop(), the streams object no longer calls back; its thread deletes it.
    m_streams->deleteLater();
}

std::optional<QString> QtAudioDevice::start(bool withInput) {
    // Any open streams are closed first, so start also reopens a running device. The connect
    // refreshes the server's defaults, and its result is ignored because defaultDevice falls back
    // to Qt's.
    stop();
    m_watcher->connect();
    if (auto error = openStreams(withInput))
        return error;
    m_running = true;
    return std::nullopt;
}

void QtAudioDevice::stop() {
    m_retryTimer->stop();
    // With the timer stopped and m_lost cleared, any wait for a lost server ends.
    m_lost = false;
    m_running = false;
    closeStreams();
}

AudioDevice::Info QtAudioDevice::info() const {
    Info result = m_info;
    // Headphones are worked out on each call rather than stored, so info() follows route changes.
    result.headphones = headphonesConnected();
    return result;
}

bool QtAudioDevice::headphonesConnected() const {
    // The PulseAudio route wins when it is known; otherwise Qt's default output description and id
    // are searched.
    if (const auto state = m_watcher->state(); state && state->route)
        return isHeadphoneRoute(*state->route);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    return looksLikeHeadphones(output.description()) ||
           looksLikeHeadphones(QString::fromUtf8(output.id()));
}

// Example: a USB sink on its speaker port counts as headphones through its bus, and a PCI port of
// unknown type whose name contains "headphone" counts through its name.
bool QtAudioDevice::isHeadphoneRoute(const OutputRoute& route) {
    switch (route.portType) {
    case PA_DEVICE_PORT_TYPE_HEADPHONES:
    case PA_DEVICE_PORT_TYPE_HEADSET:
    case PA_DEVICE_PORT_TYPE_HANDSFREE:
    case PA_DEVICE_PORT_TYPE_BLUETOOTH:
    case PA_DEVICE_PORT_TYPE_USB:
        return true;
    case PA_DEVICE_PORT_TYPE_UNKNOWN:
        // Older servers and some drivers leave the type out; the port's name still says it.
        if (looksLikeHeadphones(QString::fromUtf8(route.port)))
            return true;
        break;
    default:
        break;
    }
    // The bus decides for whole devices: any Bluetooth or USB sink is a personal one.
    if (route.bus == "bluetooth" || route.bus == "usb")
        return true;
    return route.formFactor == "headphone" || route.formFactor == "headset" ||
           route.formFactor == "hands-free";
}

bool QtAudioDevice::looksLikeHeadphones(const QString& text) {
    static const char* const words[] = {"headphone", "headset",   "hands-free", "handsfree",
                                        "bluez",     "bluetooth", "usb",        "earbud"};
    // A case-insensitive substring test, so "USB Audio Device" matches "usb".
    return std::any_of(std::begin(words), std::end(words), [&](const char* word) {
        return text.contains(QLatin1String(word), Qt::CaseInsensitive);
    });
}

std::optional<QString> QtAudioDevice::openStreams(bool withInput) {
    const QAudioDevice output = defaultDevice(false);
    if (output.isNull())
        return QStringLiteral("No audio output available");
    QAudioDevice input;
    if (withInput) {
        input = defaultDevice(true);
        if (input.isNull())
            return QStringLiteral("No microphone input available");
    }
    // Each open gets a new generation; streamsLost ignores loss reports that carry an older one.
    const quint64 generation = ++m_generation;
    QtAudioStreams::Opened opened;
    // This call blocks until open has run on the audio thread, so the lambda's references to these
    // locals stay valid throughout.
    QMetaObject::invokeMethod(
        m_streams, [&] { opened = m_streams->open(output, input, generation); },
        Qt::BlockingQueuedConnection);
    // On failure the ids and info of the previous open are kept.
    if (opened.error)
        return opened.error;
    m_withInput = withInput;
    m_outputId = output.id();
    m_inputId = input.id();
    m_info = opened.info;
    return std::nullopt;
}

void QtAudioDevice::closeStreams() {
    // Bumping the generation first makes loss reports from the closing streams stale.
    ++m_generation;
    QMetaObject::invokeMethod(
        m_streams, [this] { m_streams->close(); }, Qt::BlockingQueuedConnection);
}

void QtAudioDevice::checkConfiguration() {
    if (!m_running)
        return;
    const auto gone = [](const QList<QAudioDevice>& devices, const QByteArray& id) {
        return std::none_of(devices.begin(), devices.end(),
                            [&](const QAudioDevice& device) { return device.id() == id; });
    };
    // A change means the default output is no longer the one in use, or the one in use has left
    // Qt's list; the input is compared the same way, but only if it was opened.
    bool changed =
        defaultDevice(false).id() != m_outputId || gone(QMediaDevices::audioOutputs(), m_outputId);
    if (m_withInput)
        changed = changed || defaultDevice(true).id() != m_inputId ||
                  gone(QMediaDevices::audioInputs(), m_inputId);
    if (!changed)
        return;
    qCInfo(lcAudio) << "audio devices changed";
    // This device does not reopen on its own; the owner decides what to do through the callback.
    if (onConfigurationChange)
        onConfigurationChange();
}

void QtAudioDevice::streamsLost(quint64 generation) {
    // Reports from earlier streams, or those arriving after a stop, are dropped.
    if (generation != m_generation || !m_running)
        return;
    qCInfo(lcAudio) << "audio streams lost; waiting for the sound server";
    closeStreams();
    m_running = false;
    m_lost = true;
    // retry runs after RetryInterval (1 s) and reschedules itself until the server is back.
    m_retryTimer->start(RetryInterval);
}

void QtAudioDevice::retry() {
    if (!m_lost)
        return;
    // Our own connection tells cheaply whether the server is back; Qt Multimedia reconnects
    // on its own schedule, so opening may still fail for a while.
    if (!m_watcher->connect() || openStreams(m_withInput)) {
        // Either the server is still away, or openStreams returned an error message; both cases
        // wait one more interval.
        m_retryTimer->start(RetryInterval);
        return;
    }
    m_lost = false;
    m_running = true;
    // The route may have changed while the server was away; serverUpdated records it and reports
    // any difference.
    serverUpdated();
    qCInfo(lcAudio) << "audio streams back";
    if (onMediaServicesReset)
        onMediaServicesReset();
}

QAudioDevice QtAudioDevice::defaultDevice(bool input) const {
    const auto devices = input ? QMediaDevices::audioInputs() : QMediaDevices::audioOutputs();
    // The server's default is used only if Qt lists a device with the same id.
    if (const auto state = m_watcher->state()) {
        const QAudioDevice device =
            findDevice(devices, input ? state->defaultSource : state->defaultSink);
        if (!device.isNull())
            return device;
    }
    return input ? QMediaDevices::defaultAudioInput() : QMediaDevices::defaultAudioOutput();
}

void QtAudioDevice::serverUpdated() {
    // Our connection broke with the server's: the streams are dead too, whatever Qt says.
    if (m_running && m_watcher->failed()) {
        streamsLost(m_generation);
        return;
    }
    checkConfiguration();
    const auto state = m_watcher->state();
    if (!state || !state->route)
        return;
    const auto& route = state->route;
    const bool headphones = isHeadphoneRoute(*route);
    // The first route seen is only recorded. After that, a different sink, port or headphone
    // verdict counts as a change, e.g. moving from speakers to a headphone port on the same sink.
    const bool changed =
        m_haveRoute && (route->sink != m_route.sink || route->port != m_route.port ||
                        headphones != m_routeHeadphones);
    m_haveRoute = true;
    m_route = *route;
    m_routeHeadphones = headphones;
    if (changed) {
        qCInfo(lcAudio) << "audio route changed; headphones:" << headphones;
        if (onRouteChange)
            onRouteChange();
    }
}

} // namespace amarel

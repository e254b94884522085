// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/QtAudioDevice.h"

#include "audio/AudioLog.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sched.h>
#include <vector>

namespace amarel {

namespace {
constexpr int SampleRate = 48000;
// Room for one second per tick: far more than a tick ever brings, so Qt never has to keep
// a remainder (which it would allocate for).
constexpr int MaxFrames = SampleRate;
// How long opening waits for PulseAudio to describe its default devices (a local server
// answers in about a millisecond; a refused connection fails at once).
constexpr auto RouteWait = std::chrono::milliseconds(2000);

// Real-time scheduling where the system grants it (root, or an rtprio limit as audio groups
// have): a 15 ms output buffer underruns as soon as a busy machine keeps an ordinary thread
// waiting that long. Priority 10 of 99 stays below the sound server's own threads.
class AudioThread : public QThread {
protected:
    void run() override {
        sched_param param{};
        param.sched_priority = 10;
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
            qCInfo(lcAudio) << "the audio thread runs without real-time priority";
        exec();
    }
};

// One audio thread for the whole process, ended when the application object goes. Qt's
// PulseAudio engine binds itself to the thread of the first stream and notices a lost server
// only through that thread's event loop, so that thread must outlive every device.
QThread* sharedAudioThread() {
    static QThread* thread = [] {
        auto* created = new AudioThread;
        created->setObjectName(QStringLiteral("amarel.audio"));
        created->start();
        qAddPostRoutine([] {
            QThread* ending = sharedAudioThread();
            ending->quit();
            ending->wait();
        });
        return created;
    }();
    return thread;
}

QAudioDevice findDevice(const QList<QAudioDevice>& devices, const QByteArray& id) {
    for (const QAudioDevice& device : devices)
        if (device.id() == id)
            return device;
    return {};
}

QAudioFormat format(QAudioFormat::SampleFormat sampleFormat) {
    QAudioFormat result;
    result.setSampleRate(SampleRate);
    result.setChannelCount(1);
    result.setSampleFormat(sampleFormat);
    return result;
}

bool isStoppedByFailure(QAudio::State state, QAudio::Error error) {
    return state == QAudio::StoppedState && error != QAudio::NoError;
}
} // namespace

// The sink and source and their tick, all on the audio thread. Every buffer is sized when
// the object is made; a tick only copies, converts and calls the device's callbacks.
class AudioStreams : public QObject {
public:
    struct Opened {
        std::optional<QString> error;
        AudioDevice::Info info;
    };

    explicit AudioStreams(QtAudioDevice& owner)
        : m_owner(owner)
        , m_tick(new QTimer(this))
        , m_capture(MaxFrames)
        , m_render(MaxFrames)
        , m_bytes(MaxFrames * sizeof(float))
        , m_int16(MaxFrames) {
        m_tick->setTimerType(Qt::PreciseTimer);
        connect(m_tick, &QTimer::timeout, this, [this] { tick(); });
    }

    Opened open(const QAudioDevice& output, const QAudioDevice& input, quint64 generation) {
        close();
        m_generation = generation;
        Opened result;
        const QAudioFormat floatFormat = format(QAudioFormat::Float);
        const QAudioFormat int16Format = format(QAudioFormat::Int16);

        m_outputFloat = output.isFormatSupported(floatFormat);
        const QAudioFormat outputFormat = m_outputFloat ? floatFormat : int16Format;
        m_sink = std::make_unique<QAudioSink>(output, outputFormat);
        m_sink->setBufferSize(
            outputFormat.bytesForDuration(QtAudioDevice::RequestedOutputMs * 1000));
        m_out = m_sink->start();
        if (!m_out || m_sink->state() == QAudio::StoppedState) {
            result.error =
                QStringLiteral("Could not open the audio output %1").arg(output.description());
            close();
            return result;
        }
        connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (m_sink && isStoppedByFailure(state, m_sink->error()))
                lost();
        });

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
        result.info.bufferFrames = int(m_sink->bufferSize() / outputFormat.bytesPerFrame());
        qCDebug(lcAudio) << "audio output" << output.description() << "buffer"
                         << result.info.bufferFrames << "frames,"
                         << (m_outputFloat ? "float" : "int16") << "; input" << input.description()
                         << (m_inputFloat ? "float" : "int16");
        // A third of the granted output buffer keeps it topped up without busy ticking.
        const int bufferMs = result.info.bufferFrames * 1000 / SampleRate;
        m_tick->start(std::clamp(bufferMs / 3, 2, 10));
        tick(); // fill the output buffer at once
        return result;
    }

    void close() {
        m_tick->stop();
        m_out = nullptr;
        m_in = nullptr;
        // Destroy the source first: the sink's destructor spins this thread's event loop.
        if (m_source) {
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

private:
    // The main thread closes the streams: here we are inside a stream's own signal.
    void lost() {
        m_tick->stop();
        QtAudioDevice* owner = &m_owner;
        QMetaObject::invokeMethod(
            owner, [owner, generation = m_generation] { owner->streamsLost(generation); },
            Qt::QueuedConnection);
    }

    void tick() {
        if (m_in)
            readCapture();
        if (m_out && m_sink)
            writeRender();
    }

    void readCapture() {
        const int bytesPerFrame = m_inputFloat ? int(sizeof(float)) : int(sizeof(qint16));
        char* into = m_inputFloat ? reinterpret_cast<char*>(m_capture.data()) : m_bytes.data();
        const qint64 capacity = qint64(MaxFrames) * bytesPerFrame;
        for (;;) {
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
            if (bytes < capacity)
                return;
        }
    }

    void writeRender() {
        const int bytesPerFrame = m_outputFloat ? int(sizeof(float)) : int(sizeof(qint16));
        const int frames = int(std::min<qsizetype>(m_sink->bytesFree() / bytesPerFrame, MaxFrames));
        if (frames <= 0)
            return;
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

// The sound server's default sink and source and the default sink's active port, kept current
// through a libpulse subscription on a PulseAudio main loop thread of its own. Qt Multimedia
// 6.4 exposes no port types and does not follow a change of the server's default device.
class PulseServerWatcher {
public:
    struct State {
        QByteArray defaultSink;
        QByteArray defaultSource;
        std::optional<QtAudioDevice::OutputRoute> route;
    };

    PulseServerWatcher(QObject* context, std::function<void()> changed)
        : m_context(context)
        , m_changed(std::move(changed)) {}
    ~PulseServerWatcher() { disconnect(); }

    // Connects unless connected; waits a moment for the first description of the server.
    bool connect() {
        bool connected = false;
        {
            std::lock_guard lock(m_mutex);
            connected = m_pulse && !m_failed;
        }
        if (!connected && !open())
            return false;
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, RouteWait, [this] { return m_state.has_value() || m_failed; });
        return m_state.has_value();
    }

    // Nothing while no server answers.
    std::optional<State> state() const {
        std::lock_guard lock(m_mutex);
        return m_state;
    }

    // The connection to the server broke (it went away).
    bool failed() const {
        std::lock_guard lock(m_mutex);
        return m_failed;
    }

private:
    bool open() {
        disconnect();
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        m_pulse = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Amarel");
        if (!m_pulse) {
            disconnect();
            return false;
        }
        pa_context_set_state_callback(m_pulse, &PulseServerWatcher::stateChanged, this);
        if (pa_context_connect(m_pulse, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            pa_threaded_mainloop_start(m_loop) < 0) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect() {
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
        m_state.reset();
        m_pending = State{};
        m_failed = false;
    }

    // The callbacks below run on the PulseAudio loop thread.
    void publish(std::optional<State> state, bool failed) {
        {
            std::lock_guard lock(m_mutex);
            m_state = std::move(state);
            m_failed = failed;
        }
        m_cv.notify_all();
        QMetaObject::invokeMethod(m_context, m_changed, Qt::QueuedConnection);
    }

    static void stateChanged(pa_context* pulse, void* self) {
        auto* watcher = static_cast<PulseServerWatcher*>(self);
        switch (pa_context_get_state(pulse)) {
        case PA_CONTEXT_READY:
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
            watcher->publish(std::nullopt, true);
            break;
        default:
            break;
        }
    }

    static void eventArrived(pa_context* pulse, pa_subscription_event_type_t, uint32_t,
                             void* self) {
        static_cast<PulseServerWatcher*>(self)->query(pulse);
    }

    void query(pa_context* pulse) {
        if (pa_operation* op =
                pa_context_get_server_info(pulse, &PulseServerWatcher::serverInfo, this))
            pa_operation_unref(op);
    }

    static void serverInfo(pa_context* pulse, const pa_server_info* info, void* self) {
        auto* watcher = static_cast<PulseServerWatcher*>(self);
        State state;
        if (info && info->default_source_name)
            state.defaultSource = info->default_source_name;
        if (!info || !info->default_sink_name) {
            watcher->publish(state, false);
            return;
        }
        state.defaultSink = info->default_sink_name;
        watcher->m_pending = state;
        if (pa_operation* op = pa_context_get_sink_info_by_name(
                pulse, info->default_sink_name, &PulseServerWatcher::sinkInfo, self))
            pa_operation_unref(op);
        else
            watcher->publish(state, false);
    }

    static void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
        auto* watcher = static_cast<PulseServerWatcher*>(self);
        State state = watcher->m_pending;
        if (eol < 0) {
            watcher->publish(state, false);
            return;
        }
        if (eol > 0 || !info)
            return;
        QtAudioDevice::OutputRoute route;
        route.sink = info->name;
        if (info->active_port) {
            route.port = info->active_port->name;
            route.portType = int(info->active_port->type);
        }
        if (const char* bus = pa_proplist_gets(info->proplist, PA_PROP_DEVICE_BUS))
            route.bus = bus;
        if (const char* formFactor = pa_proplist_gets(info->proplist, PA_PROP_DEVICE_FORM_FACTOR))
            route.formFactor = formFactor;
        state.route = route;
        watcher->publish(state, false);
    }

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

QtAudioDevice::QtAudioDevice(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_retryTimer(clock.createTimer()) {
    m_streams = new AudioStreams(*this);
    m_streams->moveToThread(sharedAudioThread());

    m_retryTimer->setSingleShot(true);
    m_retryTimer->setCallback([this] { retry(); });
    connect(&m_mediaDevices, &QMediaDevices::audioOutputsChanged, this,
            [this] { checkConfiguration(); });
    connect(&m_mediaDevices, &QMediaDevices::audioInputsChanged, this,
            [this] { checkConfiguration(); });

    m_watcher = std::make_unique<PulseServerWatcher>(this, [this] { serverUpdated(); });
    if (!m_watcher->connect())
        qCInfo(lcAudio) << "no PulseAudio server information; headphones are guessed from the "
                           "output's name";
    serverUpdated();
}

QtAudioDevice::~QtAudioDevice() {
    stop();
    m_watcher.reset();
    // Closed by stop(), the streams object no longer calls back; its thread deletes it.
    m_streams->deleteLater();
}

std::optional<QString> QtAudioDevice::start(bool withInput) {
    stop();
    m_watcher->connect();
    if (auto error = openStreams(withInput))
        return error;
    m_running = true;
    return std::nullopt;
}

void QtAudioDevice::stop() {
    m_retryTimer->stop();
    m_lost = false;
    m_running = false;
    closeStreams();
}

AudioDevice::Info QtAudioDevice::info() const {
    Info result = m_info;
    result.headphones = headphonesConnected();
    return result;
}

bool QtAudioDevice::headphonesConnected() const {
    if (const auto state = m_watcher->state(); state && state->route)
        return isHeadphoneRoute(*state->route);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    return looksLikeHeadphones(output.description()) ||
           looksLikeHeadphones(QString::fromUtf8(output.id()));
}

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
    const quint64 generation = ++m_generation;
    AudioStreams::Opened opened;
    QMetaObject::invokeMethod(
        m_streams, [&] { opened = m_streams->open(output, input, generation); },
        Qt::BlockingQueuedConnection);
    if (opened.error)
        return opened.error;
    m_withInput = withInput;
    m_outputId = output.id();
    m_inputId = input.id();
    m_info = opened.info;
    return std::nullopt;
}

void QtAudioDevice::closeStreams() {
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
    bool changed =
        defaultDevice(false).id() != m_outputId || gone(QMediaDevices::audioOutputs(), m_outputId);
    if (m_withInput)
        changed = changed || defaultDevice(true).id() != m_inputId ||
                  gone(QMediaDevices::audioInputs(), m_inputId);
    if (!changed)
        return;
    qCInfo(lcAudio) << "audio devices changed";
    if (onConfigurationChange)
        onConfigurationChange();
}

void QtAudioDevice::streamsLost(quint64 generation) {
    if (generation != m_generation || !m_running)
        return;
    qCInfo(lcAudio) << "audio streams lost; waiting for the sound server";
    closeStreams();
    m_running = false;
    m_lost = true;
    m_retryTimer->start(RetryInterval);
}

void QtAudioDevice::retry() {
    if (!m_lost)
        return;
    // Our own connection tells cheaply whether the server is back; Qt Multimedia reconnects
    // on its own schedule, so opening may still fail for a while.
    if (!m_watcher->connect() || openStreams(m_withInput)) {
        m_retryTimer->start(RetryInterval);
        return;
    }
    m_lost = false;
    m_running = true;
    serverUpdated();
    qCInfo(lcAudio) << "audio streams back";
    if (onMediaServicesReset)
        onMediaServicesReset();
}

QAudioDevice QtAudioDevice::defaultDevice(bool input) const {
    const auto devices = input ? QMediaDevices::audioInputs() : QMediaDevices::audioOutputs();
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

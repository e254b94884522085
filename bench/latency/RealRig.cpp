// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RealRig.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <numbers>

namespace amarel {
namespace {

// One rate serves both the loaded modules (rate=48000) and format(), so sample positions in the
// recording turn into time by dividing by it.
constexpr int rate = 48000;
// Same loudness rule as the virtual measurement: only clicks cross it, not cues.
constexpr double loud = 0.2 * 32767;
// 48000 / 20 = 2400 samples, 50 ms: listen() starts a new event only after more than this many
// samples since the previous loud one.
constexpr qint64 quiet = rate / 20;

// Runs pactl synchronously for up to 10 s. `ok` is true only for a normal exit with code 0; the
// trimmed output is returned either way, so callers must pass `ok` to tell failure from empty
// output.
QString pactl(const QStringList& arguments, bool* ok = nullptr) {
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    const bool finished = process.waitForFinished(10000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// 16-bit mono at `rate`: one sample is two bytes, which feedPlayer() and listen() rely on when
// they count bytes.
QAudioFormat format() {
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

// Gives a null device when no id matches, so prepare() can test isNull() and keep polling.
template <typename List> QAudioDevice find(const List& devices, const QByteArray& id) {
    for (const QAudioDevice& device : devices)
        if (device.id() == id)
            return device;
    return {};
}

} // namespace

// Streams stop before their devices go away. Modules unload in reverse load order, so the combine
// sink and the remap source, which both use amarel_ears, go before the null sink itself.
RealRig::~RealRig() {
    if (m_listener)
        m_listener->stop();
    if (m_player)
        m_player->stop();
    for (qsizetype k = m_modules.size(); k > 0; --k)
        pactl({QStringLiteral("unload-module"), QString::number(m_modules[k - 1])});
}

std::optional<QString> RealRig::prepare() {
    bool ok = false;
    // The default sink's name is needed as a slave of the combine sink; asking for it also shows
    // whether a server answers.
    const QString defaultSink = pactl({QStringLiteral("get-default-sink")}, &ok);
    if (!ok || defaultSink.isEmpty())
        return QStringLiteral("no PulseAudio server answers (run under scripts/with-pulse.sh)");
    const QList<QStringList> modules{
        {QStringLiteral("module-null-sink"), QStringLiteral("sink_name=amarel_ears"),
         QStringLiteral("rate=48000"), QStringLiteral("norewinds=1")},
        {QStringLiteral("module-remap-source"), QStringLiteral("master=amarel_ears.monitor"),
         QStringLiteral("source_name=amarel_earsmic")},
        {QStringLiteral("module-combine-sink"), QStringLiteral("sink_name=amarel_inject"),
         QStringLiteral("slaves=") + defaultSink + QStringLiteral(",amarel_ears"),
         QStringLiteral("rate=48000")},
    };
    for (const QStringList& module : modules) {
        // load-module prints the new module's index. If a later module fails, the indices already
        // stored are still unloaded by the destructor.
        const QString index = pactl(QStringList{QStringLiteral("load-module")} + module, &ok);
        if (!ok)
            return QStringLiteral("pactl load-module %1 failed").arg(module.first());
        m_modules.append(index.toInt());
    }
    // Qt learns of the new devices from the server asynchronously.
    QAudioDevice injector, ears;
    // Up to 100 rounds of at most 50 ms of event processing each, stopping as soon as both devices
    // are found.
    for (int attempt = 0; attempt < 100 && (injector.isNull() || ears.isNull()); ++attempt) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        injector = find(QMediaDevices::audioOutputs(), "amarel_inject");
        ears = find(QMediaDevices::audioInputs(), "amarel_earsmic");
    }
    if (injector.isNull() || ears.isNull())
        return QStringLiteral("the new sound devices did not appear");
    m_player = std::make_unique<QAudioSink>(injector, format());
    // Little queued ahead, so a click goes out soon after it is asked for.
    m_player->setBufferSize(format().bytesForDuration(20000));
    m_playerIo = m_player->start();
    m_listener = std::make_unique<QAudioSource>(ears, format());
    // 10 ms, 480 samples, 960 bytes.
    m_listener->setBufferSize(format().bytesForDuration(10000));
    m_listenerIo = m_listener->start();
    if (!m_playerIo || !m_listenerIo)
        return QStringLiteral("cannot open the click player or the listener");
    connect(m_listenerIo, &QIODevice::readyRead, this, [this] { listen(); });
    m_feeder = new QTimer(this);
    m_feeder->setTimerType(Qt::PreciseTimer);
    connect(m_feeder, &QTimer::timeout, this, [this] { feedPlayer(); });
    // Every 5 ms feedPlayer() fills all free room, so the stream never runs dry between clicks.
    m_feeder->start(5);
    return std::nullopt;
}

QSet<int> RealRig::sinkInputs() {
    QSet<int> ids;
    const QStringList lines =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first tab-separated field of each line is the sink input's index.
    for (const QString& line : lines)
        ids.insert(line.section(QLatin1Char('\t'), 0, 0).toInt());
    return ids;
}

int RealRig::moveNewStreams(const QSet<int>& before) {
    int moved = 0;
    // The set difference keeps only streams that appeared after `before`; failed moves are not
    // counted, so the caller can demand exactly one.
    for (int id : sinkInputs() - before) {
        bool ok = false;
        pactl(
            {QStringLiteral("move-sink-input"), QString::number(id), QStringLiteral("amarel_ears")},
            &ok);
        moved += ok ? 1 : 0;
    }
    return moved;
}

void RealRig::click() {
    // The same click as the virtual measurement: 10 ms of 1 kHz under a Hann window.
    QByteArray bytes(480 * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(bytes.data());
    for (int k = 0; k < 480; ++k) {
        // The Hann window over k/479 is 0 at both ends and peaks mid-click; at 0.9 of full scale
        // the click clears `loud` (0.2).
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / 479);
        out[k] =
            qint16(0.9 * 32767 * window * std::sin(2.0 * std::numbers::pi * 1000.0 * k / rate));
    }
    // `peak` restarts with each click. Replacing m_pending drops any part of an earlier click not
    // yet sent.
    peak = 0.0;
    m_pending = bytes;
}

void RealRig::feedPlayer() {
    qint64 room = m_player->bytesFree();
    // Rounds down to whole samples, e.g. 1923 free bytes → 1922.
    room -= room % 2;
    if (room <= 0)
        return;
    QByteArray bytes = m_pending.left(room);
    m_pending.remove(0, bytes.size());
    // The pending click goes out first and zeros fill the rest, e.g. 1000 bytes free with 960
    // pending: 960 click bytes, then 40 zeros.
    bytes.append(QByteArray(room - bytes.size(), 0));
    m_playerIo->write(bytes);
}

void RealRig::listen() {
    const QByteArray bytes = m_listenerIo->readAll();
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    // m_position counts every sample recorded since start, so events are absolute positions in the
    // listener's stream.
    for (qsizetype k = 0; k < count; ++k, ++m_position) {
        peak = std::max(peak, std::abs(double(samples[k])) / 32767);
        if (std::abs(double(samples[k])) < loud)
            continue;
        // m_lastLoud starts far in the past, so the first loud sample always counts. Every loud
        // sample moves m_lastLoud, so one click makes one event. Example: a loud sample at 10000
        // is an event; one at 12000 after loud samples up to 10400 is 1600 later and is not; one
        // at 13000 is 2600 later and is.
        if (m_position - m_lastLoud > quiet)
            events.append(m_position);
        m_lastLoud = m_position;
    }
}

} // namespace amarel

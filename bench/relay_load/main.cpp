// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Load tool for any relay that keeps the room contract: opens N rooms of two members on a
// relay base URL, lets member a of each room stream audio-sized binary frames (or flood), and
// measures how fast and how late member b receives them, and the relay's resident memory.

#include "EpollEventDispatcher.h"
#include "protocol/AudioFrame.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Sender and receiver run in this process, so one steady clock stamps both ends of a frame.
qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               SteadyClock::now().time_since_epoch())
        .count();
}

// Each pair takes two descriptors. Only the soft limit is raised, up to the hard limit, and a
// failure leaves it as it was. A relay spawned later inherits the raised limit.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Resident memory of a process in kB from /proc, or -1.
qint64 residentKb(qint64 pid) {
    // A line such as "VmRSS:    12345 kB" yields 12345. A missing process, a pid of 0 or less, or
    // no such line gives -1.
    if (pid <= 0)
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// CPU time (user + system) of a process in seconds from /proc, or -1.
double cpuSeconds(qint64 pid) {
    // pid 0 reads this process. The last ')' is used because the command name may itself contain
    // one. After it and the following space the list starts at field 3, so utime (14) is index 11
    // and stime (15) is index 12. Clock ticks become seconds through _SC_CLK_TCK.
    QFile stat(pid > 0 ? QStringLiteral("/proc/%1/stat").arg(pid)
                       : QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the parenthesised command name; utime and stime are fields 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

QString randomHex(int digits) {
    QString out;
    for (int i = 0; i < digits; ++i)
        out += QLatin1Char("0123456789abcdef"[QRandomGenerator::global()->bounded(16)]);
    return out;
}

// Defaults only; main sets each field from the command line.
struct Settings {
    QString base;
    int pairs = 100;
    int seconds = 10;
    int intervalMs = 60;
    int frameBytes = 250;
    bool flood = false;
    qint64 relayPid = 0;
};

// sent counts only frames sent while measuring, and unsent counts every frame the socket refused.
// connected counts pairs with both members up. failed counts every unexpected drop of either
// member.
struct Totals {
    quint64 sent = 0;
    quint64 received = 0;
    quint64 unsent = 0;
    std::vector<qint64> latenciesNs;
    bool measuring = false;
    int connected = 0;
    int failed = 0;
};

// One room: a streams, b listens.
class Pair : public QObject {
public:
    // Holds references to main's settings and totals, which outlive every pair.
    Pair(int index, const Settings& settings, Totals& totals)
        : m_settings(settings)
        , m_totals(totals) {
        // Fresh codes and secrets on every run: a relay binds the first secret it sees for a
        // code, so a second run with the same codes would be refused.
        const QString code = QStringLiteral("L%1-%2").arg(randomHex(12)).arg(index);
        const QString room = settings.base + QStringLiteral("/room/") + code;
        m_urlA = QUrl(room + QStringLiteral("/ws?role=a&secret=") + randomHex(64));
        m_urlB = QUrl(room + QStringLiteral("/ws?role=b&secret=") + randomHex(64));
        for (QWebSocket* socket : {&m_a, &m_b}) {
            // Each socket's connected signal adds one, so the pair counts as connected once, when
            // the second arrives. The pair never reopens its sockets, so the count only rises.
            connect(socket, &QWebSocket::connected, this, [this] {
                if (++m_open == 2)
                    ++m_totals.connected;
            });
            connect(socket, &QWebSocket::disconnected, this, [this] {
                if (!m_closing)
                    ++m_totals.failed;
            });
        }
        // The first packet's first 8 bytes hold the send time in nanoseconds. Malformed frames, a
        // zero time, and frames arriving while not measuring (warm-up, after the drain) are not
        // counted.
        connect(&m_b, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& frame) {
            const auto unpacked = amarel::AudioFrame::unpack(frame);
            if (!unpacked || unpacked->packets.isEmpty() || unpacked->packets[0].size() < 8)
                return;
            qint64 sentNs = 0;
            memcpy(&sentNs, unpacked->packets[0].constData(), sizeof sentNs);
            if (sentNs == 0 || !m_totals.measuring)
                return;
            ++m_totals.received;
            m_totals.latenciesNs.push_back(nowNs() - sentNs);
        });
        // In flood mode, each drain of a's write buffer triggers another refill.
        connect(&m_a, &QWebSocket::bytesWritten, this, [this] {
            if (m_settings.flood && m_streaming)
                flood();
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { sendOne(); });
        // frameBytes minus 6, but at least 8 bytes so the timestamp fits. main allows no less than
        // 14, which gives exactly 8.
        m_payload = QByteArray(qMax(8, settings.frameBytes - 6), '\0');
    }

    void open() {
        m_a.open(m_urlA);
        m_b.open(m_urlB);
    }
    bool isOpen() const { return m_open == 2; }

    // The stagger offset delays the first frame. The check inside the lambda keeps a stop that
    // comes first from starting the timer. Flood starts on the next event loop pass, with no
    // offset.
    void startStreaming(int offsetMs) {
        m_streaming = true;
        if (m_settings.flood) {
            QTimer::singleShot(0, this, [this] { flood(); });
        } else {
            QTimer::singleShot(offsetMs, this, [this] {
                if (!m_streaming)
                    return;
                sendOne();
                m_timer.start(m_settings.intervalMs);
            });
        }
    }
    void stopStreaming() {
        m_streaming = false;
        m_timer.stop();
    }
    void close() {
        m_closing = true;
        m_a.close();
        m_b.close();
    }

private:
    // The send time is written over the payload's first 8 bytes just before packing, so each frame
    // carries its own time. m_seq wraps at 65536. A write of zero or less counts as unsent even
    // during warm-up.
    void sendOne() {
        const qint64 sentNs = nowNs();
        memcpy(m_payload.data(), &sentNs, sizeof sentNs);
        const qint64 written =
            m_a.sendBinaryMessage(amarel::AudioFrame::pack(1, m_seq++, {m_payload}));
        if (m_totals.measuring && written > 0)
            ++m_totals.sent;
        else if (written <= 0)
            ++m_totals.unsent;
    }
    // Keeps a's outgoing buffer filled to about 64 KiB. bytesWritten refills it as it drains.
    void flood() {
        while (m_streaming && m_a.bytesToWrite() < 64 * 1024)
            sendOne();
    }

    const Settings& m_settings;
    Totals& m_totals;
    QUrl m_urlA;
    QUrl m_urlB;
    QWebSocket m_a;
    QWebSocket m_b;
    QTimer m_timer;
    QByteArray m_payload;
    quint16 m_seq = 0;
    int m_open = 0;
    bool m_streaming = false;
    bool m_closing = false;
};

// Reorders the caller's vector in place, only partly. The index is fraction times size rounded
// down, capped at the last: 1000 values at 0.99 give index 990. Nanoseconds come back as
// milliseconds.
double percentileMs(std::vector<qint64>& values, double fraction) {
    if (values.empty())
        return 0;
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + qsizetype(index), values.end());
    return double(values[index]) / 1e6;
}

// The 5 ms heartbeat timer bounds each blocking pass, so the condition and the timeout are
// rechecked.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    QTimer heartbeat;
    heartbeat.start(5);
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The timeout is one second beyond the pause, so the elapsed check, not the timeout, ends it.
void pause(int ms) {
    QElapsedTimer timer;
    timer.start();
    waitFor([&] { return timer.elapsed() >= ms; }, ms + 1000);
}

} // namespace

int main(int argc, char* argv[]) {
    // The tool holds as many sockets as the relay: the same epoll loop keeps it light.
    amarel::EpollEventDispatcher::install();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Load tool for an Amarel relay."));
    parser.addHelpOption();
    const QCommandLineOption url(QStringLiteral("url"),
                                 QStringLiteral("Relay base URL (default ws://127.0.0.1:8787)."),
                                 QStringLiteral("url"), QStringLiteral("ws://127.0.0.1:8787"));
    const QCommandLineOption pairs(QStringLiteral("pairs"), QStringLiteral("Rooms (default 100)."),
                                   QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Measured duration (default 10)."),
                                     QStringLiteral("s"), QStringLiteral("10"));
    const QCommandLineOption interval(QStringLiteral("interval-ms"),
                                      QStringLiteral("Frame interval (default 60)."),
                                      QStringLiteral("ms"), QStringLiteral("60"));
    const QCommandLineOption frameBytes(QStringLiteral("frame-bytes"),
                                        QStringLiteral("Frame size (default 250)."),
                                        QStringLiteral("bytes"), QStringLiteral("250"));
    const QCommandLineOption flood(QStringLiteral("flood"),
                                   QStringLiteral("Send as fast as the socket takes frames."));
    const QCommandLineOption relayPid(QStringLiteral("relay-pid"),
                                      QStringLiteral("Read the relay's VmRSS from /proc/PID."),
                                      QStringLiteral("pid"));
    const QCommandLineOption relayArg(QStringLiteral("relay-arg"),
                                      QStringLiteral("Extra argument for the spawned relay "
                                                     "(repeatable)."),
                                      QStringLiteral("arg"));
    const QCommandLineOption spawn(
        QStringLiteral("spawn"),
        QStringLiteral("Start this amarel-relay executable on a free port with a temporary store "
                       "and measure it."),
        QStringLiteral("path"));
    parser.addOptions(
        {url, pairs, seconds, interval, frameBytes, flood, relayPid, spawn, relayArg});
    parser.process(app);

    // Raised before the relay is spawned, so the relay inherits the higher limit too.
    raiseDescriptorLimit();
    Settings settings;
    settings.base = parser.value(url);
    // Non-numeric values read as 0 and are lifted to 1 for pairs, seconds and interval. The frame
    // size is held between 14 and 60000 bytes.
    settings.pairs = qMax(1, parser.value(pairs).toInt());
    settings.seconds = qMax(1, parser.value(seconds).toInt());
    settings.intervalMs = qMax(1, parser.value(interval).toInt());
    settings.frameBytes = qBound(14, parser.value(frameBytes).toInt(), 60000);
    settings.flood = parser.isSet(flood);
    // Without a valid pid this is 0, and every relay memory and CPU figure is skipped.
    settings.relayPid = parser.value(relayPid).toLongLong();

    // The store lives in a temporary directory that is removed when storeDir goes out of scope.
    QTemporaryDir storeDir;
    QProcess relay;
    if (parser.isSet(spawn)) {
        relay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Port 0 lets the relay pick a free port. Extra --relay-arg values follow the fixed
        // arguments.
        relay.start(parser.value(spawn),
                    QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--db"),
                                storeDir.filePath(QStringLiteral("relay.sqlite")),
                                // Every member of the load comes from one address.
                                QStringLiteral("--max-connections-per-address=1000000"),
                                QStringLiteral("--upgrades-per-second=1000000"),
                                QStringLiteral("--upgrade-burst=1000000")} +
                        parser.values(relayArg));
        QByteArray line;
        // The relay must start within 5 s, then print its first line or exit within 10 s. Output
        // read in pieces is collected in line.
        const bool up = relay.waitForStarted(5000) &&
                        waitFor(
                            [&] {
                                line += relay.readAllStandardOutput();
                                return line.contains('\n') || relay.state() == QProcess::NotRunning;
                            },
                            10000);
        // The first line names the address; more lines may follow it.
        if (line.contains('\n'))
            line.truncate(line.indexOf('\n'));
        const qsizetype at = line.indexOf("ws://");
        if (!up || at < 0) {
            std::fprintf(stderr, "relay_load: the relay did not start\n");
            return 1;
        }
        settings.base = QString::fromUtf8(line.mid(at).trimmed());
        // The spawned process's pid replaces any --relay-pid value.
        settings.relayPid = relay.processId();
    }
    while (settings.base.endsWith(QLatin1Char('/')))
        settings.base.chop(1);

    std::printf("relay_load: %d pairs on %s for %d s, %s\n", settings.pairs,
                qPrintable(settings.base), settings.seconds,
                settings.flood ? "flooding"
                               : qPrintable(QStringLiteral("%1-byte frames every %2 ms")
                                                .arg(settings.frameBytes)
                                                .arg(settings.intervalMs)));
    // -1 without a relay pid; no sampling starts then.
    const qint64 rssBefore = residentKb(settings.relayPid);
    // The peak while the tool runs, not only the figures between phases.
    qint64 rssPeak = rssBefore;
    QTimer rssSampler;
    // Sampling every 50 ms catches a peak that falls between the fixed readings.
    QObject::connect(&rssSampler, &QTimer::timeout,
                     [&] { rssPeak = qMax(rssPeak, residentKb(settings.relayPid)); });
    if (settings.relayPid > 0)
        rssSampler.start(50);

    Totals totals;
    std::vector<std::unique_ptr<Pair>> rooms;
    QElapsedTimer clock;
    clock.start();
    // Open in batches so that the relay's accept backlog is not overrun.
    constexpr int kBatch = 50;
    // After every 50th pair, waits up to 20 s until all pairs opened so far have connected or
    // failed, before opening more.
    for (int i = 0; i < settings.pairs; ++i) {
        rooms.push_back(std::make_unique<Pair>(i, settings, totals));
        rooms.back()->open();
        if ((i + 1) % kBatch == 0)
            waitFor([&] { return totals.connected + totals.failed >= i + 1; }, 20000);
    }
    waitFor([&] { return totals.connected + totals.failed >= settings.pairs; }, 30000);
    // Any pair not connected, whether it failed or timed out, ends the run with exit code 1.
    if (totals.connected < settings.pairs) {
        std::fprintf(stderr, "relay_load: only %d of %d pairs connected\n", totals.connected,
                     settings.pairs);
        return 1;
    }
    std::printf("connected: %d members in %.2f s\n", 2 * totals.connected,
                double(clock.elapsed()) / 1000.0);
    // Half a second after connecting, the relay's memory is read with all pairs up and no frames
    // flowing yet.
    pause(500);
    const qint64 rssConnected = residentKb(settings.relayPid);

    // Stagger the senders over one interval so that the load is even, as real pairs are.
    totals.latenciesNs.reserve(size_t(settings.pairs) * size_t(settings.seconds) * 1000 /
                               size_t(settings.intervalMs));
    // Integer offsets spread the first frames over one interval: 100 pairs at 60 ms start at 0, 0,
    // 1, 1, 2, ... ms.
    for (int i = 0; i < settings.pairs; ++i)
        rooms[size_t(i)]->startStreaming(i * settings.intervalMs / settings.pairs);
    pause(1000); // warm-up, not measured
    // Counting starts after the warm-up, and the CPU baselines are read at the same point.
    totals.measuring = true;
    const double relayCpuStart = cpuSeconds(settings.relayPid);
    const double ownCpuStart = cpuSeconds(0);
    clock.restart();
    pause(settings.seconds * 1000);
    // Every rate divides by the real elapsed time, not the requested seconds, since the pause can
    // run over.
    const double measured = double(clock.elapsed()) / 1000.0;
    const double relayCpu = cpuSeconds(settings.relayPid) - relayCpuStart;
    const double ownCpu = cpuSeconds(0) - ownCpuStart;
    for (auto& room : rooms)
        room->stopStreaming();
    // Sends are counted up to the stop. Receptions still count during the one-second drain, since
    // measuring stays true until after it.
    const quint64 sentInWindow = totals.sent;
    pause(1000); // let frames in flight arrive
    totals.measuring = false;
    const qint64 rssAfter = residentKb(settings.relayPid);

    std::vector<qint64>& lat = totals.latenciesNs;
    const double p50 = percentileMs(lat, 0.50);
    const double p99 = percentileMs(lat, 0.99);
    // Taken after the percentile calls, which reorder the values but keep every one.
    const double max = lat.empty() ? 0 : double(*std::max_element(lat.begin(), lat.end())) / 1e6;
    // The rate divides everything received, the drain included, by the measured window. "not
    // received" is sent minus received, never below zero.
    std::printf("sent %llu frames, forwarded %llu: %.0f messages/s (%llu not received)\n",
                static_cast<unsigned long long>(sentInWindow),
                static_cast<unsigned long long>(totals.received),
                double(totals.received) / measured,
                static_cast<unsigned long long>(
                    sentInWindow > totals.received ? sentInWindow - totals.received : 0));
    std::printf("latency: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", p50, p99, max);
    if (settings.relayPid > 0) {
        // The final reading joins the sampled peak.
        rssPeak = qMax(rssPeak, rssAfter);
        std::printf("relay VmRSS: %lld kB before, %lld kB with the pairs connected, %lld kB "
                    "after, %lld kB at the peak\n",
                    rssBefore, rssConnected, rssAfter, rssPeak);
        // The kB growth is spread over both members of every pair: 20000 kB more for 100 pairs is
        // 20000 / 200 = 100.0 KiB per connection. Printed only when memory grew.
        if (rssConnected > rssBefore)
            std::printf("relay memory per connection: %.1f KiB\n",
                        double(rssConnected - rssBefore) / double(2 * settings.pairs));
    }
    // CPU per message does not depend on how busy the machine is, unlike the rates above.
    if (settings.relayPid > 0 && relayCpu >= 0) {
        // Percent of a core is CPU seconds over wall seconds. Microseconds per message divide
        // relay CPU by forwarded frames, and are 0 when none arrived.
        std::printf("relay CPU: %.2f s in %.1f s (%.0f%% of a core), %.1f us per forwarded "
                    "message\n",
                    relayCpu, measured, 100.0 * relayCpu / measured,
                    totals.received ? 1e6 * relayCpu / double(totals.received) : 0.0);
    }
    std::printf("load tool CPU: %.2f s (%.0f%% of a core)\n", ownCpu, 100.0 * ownCpu / measured);
    if (totals.unsent > 0)
        std::printf("frames the socket refused: %llu\n",
                    static_cast<unsigned long long>(totals.unsent));
    if (totals.failed > 0)
        std::printf("connections lost during the run: %d\n", totals.failed);

    for (auto& room : rooms)
        room->close();
    pause(300);
    // Only a spawned relay can be running here. It is asked to stop and given 5 s.
    if (relay.state() != QProcess::NotRunning) {
        relay.terminate();
        relay.waitForFinished(5000);
    }
    return 0;
}

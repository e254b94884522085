// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Failover run for a relay cluster: pairs that behave like the program talk through one
// address (a load balancer) while the script around it kills a node and brings it back. It
// reports how long the cut pairs took to talk again, the audio frames lost meanwhile, and
// whether any kept note was lost or delivered again.

#include "EpollEventDispatcher.h"
#include "FailoverPair.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <memory>

using amarel::bench::FailoverPair;
using amarel::bench::FailoverTotals;

namespace {

// The 10 ms heartbeat timer makes each WaitForMoreEvents pass return at least that often. The
// condition and the timeout are then rechecked even when no socket is active. Returns false on
// timeout.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    QTimer heartbeat;
    heartbeat.start(10);
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's list alone. The index is fraction times size
// rounded down, capped at the last element. 200 values at 0.99 give index 198, and 1.0 gives 199,
// the maximum. Empty gives 0.
double percentile(std::vector<qint64> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return double(values[std::min(values.size() - 1, size_t(fraction * double(values.size())))]);
}

} // namespace

int main(int argc, char* argv[]) {
    // The dispatcher has to be set before QCoreApplication exists. If epoll cannot be set up, the
    // run goes on with Qt's own dispatcher.
    amarel::EpollEventDispatcher::install();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Failover run for an Amarel relay cluster."));
    parser.addHelpOption();
    const QCommandLineOption url(QStringLiteral("url"), QStringLiteral("Load balancer address."),
                                 QStringLiteral("url"), QStringLiteral("ws://127.0.0.1:8780"));
    const QCommandLineOption pairs(QStringLiteral("pairs"), QStringLiteral("Rooms (default 100)."),
                                   QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Time notes are sent (default 30)."),
                                     QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption backoff(QStringLiteral("backoff-ms"),
                                     QStringLiteral("First reconnection delay, doubled after each"
                                                    " failure (default 1000, as the program)."),
                                     QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption returned(
        QStringLiteral("returned-file"),
        QStringLiteral("The script creates this file once the killed node is back."),
        QStringLiteral("path"));
    parser.addOptions({url, pairs, seconds, backoff, returned});
    parser.process(app);

    QString base = parser.value(url);
    // Trailing slashes are removed so the room path is joined with exactly one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // A missing or non-numeric count reads as 0 and becomes one pair.
    const int count = qMax(1, parser.value(pairs).toInt());
    FailoverTotals totals;
    totals.clock.start();
    std::vector<std::unique_ptr<FailoverPair>> rooms;
    for (int i = 0; i < count; ++i) {
        // A non-numeric back-off parses to 0. Doubling 0 stays 0, so members then reconnect after
        // only the 0 to 99 ms jitter.
        rooms.push_back(
            std::make_unique<FailoverPair>(base, i, totals, parser.value(backoff).toInt()));
        rooms.back()->start();
    }
    const QString returnedFile = parser.value(returned);
    QTimer watch;
    // Polls every 50 ms and keeps only the first time the file is seen. Without a path,
    // returnedAtMs stays -1.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (totals.returnedAtMs < 0 && !returnedFile.isEmpty() && QFile::exists(returnedFile))
            totals.returnedAtMs = totals.clock.elapsed();
    });
    watch.start(50);
    std::printf("relay_failover: %d pairs through %s\n", count, qPrintable(base));
    std::fflush(stdout);
    QElapsedTimer running;
    running.start();
    const qint64 minimumMs = parser.value(seconds).toInt() * 1000LL;
    // Notes go on for a while after the node returned: none may come twice.
    waitFor(
        [&] {
            // Without a returned file, only the time matters. With one, the run also needs 5 s
            // after the node's return. The outer timeout gives the script 120 s beyond the
            // minimum. Its result is not checked, so the run goes on to settle either way.
            const bool returnSeen =
                returnedFile.isEmpty() ||
                (totals.returnedAtMs >= 0 && totals.clock.elapsed() - totals.returnedAtMs > 5000);
            return running.elapsed() >= minimumMs && returnSeen;
        },
        int(minimumMs) + 120000);
    // With no new notes, the outboxes can drain.
    for (auto& room : rooms)
        room->stopNotes();
    // Every note offered again and confirmed, or give up.
    const bool settled = waitFor(
        [&] {
            // Settled when every room has nothing unconfirmed and b saw every id a made.
            return std::all_of(rooms.begin(), rooms.end(), [](const auto& r) {
                return r->unconfirmed() == 0 && r->missing() == 0;
            });
        },
        60000);
    int missing = 0;
    int unconfirmed = 0;
    for (auto& room : rooms) {
        missing += room->missing();
        unconfirmed += room->unconfirmed();
    }
    std::printf("pairs cut and back: %zu, recovery p50 %.0f ms, p99 %.0f ms, max %.0f ms\n",
                totals.recoveryMs.size(), percentile(totals.recoveryMs, 0.5),
                percentile(totals.recoveryMs, 0.99), percentile(totals.recoveryMs, 1.0));
    std::printf("audio frames: %llu due, %llu received, %llu lost during the cuts\n",
                static_cast<unsigned long long>(totals.frameTicks),
                static_cast<unsigned long long>(totals.framesReceived),
                static_cast<unsigned long long>(totals.framesLostInCut));
    std::printf("kept notes: %llu sent, %d lost, %d never confirmed to the sender\n",
                static_cast<unsigned long long>(totals.notesSent), missing, unconfirmed);
    std::printf("notes received again: %llu during the cut (re-offered, unconfirmed), %llu after "
                "the node returned%s\n",
                static_cast<unsigned long long>(totals.repeatsInCut),
                static_cast<unsigned long long>(totals.repeatsAfterReturn),
                totals.returnedAtMs < 0 ? " (it never did)" : "");
    for (auto& room : rooms)
        room->close();
    // Gives close frames 300 ms to go out before the counts decide the result.
    waitFor([] { return false; }, 300);
    // Repeats during the cut are allowed, since they are re-offered notes not yet confirmed. Any
    // of these make the run fail: repeats after the return, lost notes, an unsettled outbox, or a
    // return never seen when a file was given.
    const bool ok = settled && missing == 0 && totals.repeatsAfterReturn == 0 &&
                    (returnedFile.isEmpty() || totals.returnedAtMs >= 0);
    std::printf("relay_failover: %s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}

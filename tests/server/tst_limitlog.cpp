// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/testing/VirtualClock.h"
#include "server/LimitLog.h"

#include <QtTest>

using namespace amarel;

namespace {
// Points at the test's list only while that test runs, so collect has nowhere to write at other
// times.
QStringList* g_lines = nullptr;

void collect(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // Keeps only lines of the limits category; all other messages are dropped.
    if (g_lines && QByteArray(context.category) == "amarel.server.limits")
        g_lines->append(text);
}
} // namespace

class TestLimitLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oncePerMinutePerLimit();
};

void TestLimitLog::oncePerMinutePerLimit() {
    QStringList lines;
    g_lines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    VirtualClock clock;
    LimitLog log(clock);
    // Five hits of one limit at the same instant give one line; a different limit gets its own
    // line.
    for (int i = 0; i < 5; ++i)
        log.reached("--store-max-bytes");
    log.reached("--max-queued-bytes");
    // At 59 s the minute is not over, so this hit adds no line.
    clock.advanceSeconds(59);
    log.reached("--store-max-bytes");
    const QStringList firstMinute = lines;
    clock.advanceSeconds(1);
    // At 60 s a new line is due. Its expected count of 6 equals the seven --store-max-bytes calls
    // minus the first one, which was printed alone.
    log.reached("--store-max-bytes");
    // Restores the handler and clears the pointer before the comparisons, so collect never writes
    // to the local list after it is gone.
    qInstallMessageHandler(previous);
    g_lines = nullptr;

    QCOMPARE(firstMinute, (QStringList{QStringLiteral("limit --store-max-bytes reached"),
                                       QStringLiteral("limit --max-queued-bytes reached")}));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[2],
             QStringLiteral("limit --store-max-bytes reached, 6 times in the last minute"));
}

// No application object is made; time comes only from the virtual clock.
QTEST_APPLESS_MAIN(TestLimitLog)
#include "tst_limitlog.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/QtNetworkMonitor.h"

#include <QNetworkInformation>
#include <QTest>
#include <QThread>

using namespace amarel;
using Reachability = QNetworkInformation::Reachability;

// The platform backend cannot be driven from a test, so its signals are raised by hand:
// what is checked is how the monitor turns them into reports.
class TestNetworkMonitor : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests: the monitor made here, and its report hook, serve every
    // test in the class.
    void initTestCase();
    void reportsOnlyOnline_data();
    void reportsOnlyOnline();
    void reportsOnTheMainThread();
    void transportChangeReportsWhileOnline();

private:
    std::unique_ptr<QtNetworkMonitor> m_monitor;
    QNetworkInformation* m_info = nullptr;
    QList<Qt::HANDLE> m_reports;
};

void TestNetworkMonitor::initTestCase() {
    m_monitor = std::make_unique<QtNetworkMonitor>();
    // Each report records the id of the thread it ran on, so tests check both how many reports
    // came and where.
    m_monitor->onPathSatisfied = [this] { m_reports.append(QThread::currentThreadId()); };
    m_info = QNetworkInformation::instance();
    // Without a backend every test in the class is skipped, so m_info is only used when the
    // backend exists.
    if (!m_monitor->hasBackend())
        QSKIP("no QNetworkInformation backend on this machine");
    QVERIFY(m_info);
    // A second monitor shares the process-wide backend.
    QVERIFY(std::make_unique<QtNetworkMonitor>()->hasBackend());
}

// Only Online yields a report; every other reachability, including Site and Local, yields none.
void TestNetworkMonitor::reportsOnlyOnline_data() {
    QTest::addColumn<Reachability>("reachability");
    QTest::addColumn<int>("reports");
    QTest::newRow("online") << Reachability::Online << 1;
    QTest::newRow("site") << Reachability::Site << 0;
    QTest::newRow("local") << Reachability::Local << 0;
    QTest::newRow("disconnected") << Reachability::Disconnected << 0;
    QTest::newRow("unknown") << Reachability::Unknown << 0;
}

void TestNetworkMonitor::reportsOnlyOnline() {
    QFETCH(Reachability, reachability);
    QFETCH(int, reports);
    m_reports.clear();
    emit m_info->reachabilityChanged(reachability);
    // Never from inside the backend's own signal.
    QCOMPARE(m_reports.size(), 0);
    // Processing events delivers the report queued by the signal, and the count then matches the
    // row: one for Online, zero otherwise.
    QCoreApplication::processEvents();
    QCOMPARE(m_reports.size(), reports);
}

void TestNetworkMonitor::reportsOnTheMainThread() {
    m_reports.clear();
    // The signal is raised from a worker thread; the report must still run on the thread of the
    // test.
    QThread* thread =
        QThread::create([this] { emit m_info->reachabilityChanged(Reachability::Online); });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    // QTRY_COMPARE spins the event loop until the queued report arrives.
    QTRY_COMPARE(m_reports.size(), 1);
    QCOMPARE(m_reports[0], QThread::currentThreadId());
}

void TestNetworkMonitor::transportChangeReportsWhileOnline() {
    m_reports.clear();
    // A transport change reports only while the real machine is Online, so the expected count is
    // read from the backend's current reachability.
    emit m_info->transportMediumChanged(QNetworkInformation::TransportMedium::WiFi);
    QCoreApplication::processEvents();
    QCOMPARE(m_reports.size(), m_info->reachability() == Reachability::Online ? 1 : 0);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestNetworkMonitor)
#include "tst_networkmonitor.moc"

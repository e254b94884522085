// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>
#include <atomic>
#include <map>

namespace amarel {

// An event dispatcher on Linux epoll for the load tools, which hold as many client sockets as
// the relay has members. Qt's own dispatchers poll() every registered socket on each pass of
// the event loop, so most of the time would go into polling idle sockets; epoll reports only
// the ready ones. Level-triggered, like Qt's.
// Install before the application object: QCoreApplication::setEventDispatcher(new ...).
class EpollEventDispatcher final : public QAbstractEventDispatcher {
    Q_OBJECT
public:
    explicit EpollEventDispatcher(QObject* parent = nullptr);
    ~EpollEventDispatcher() override;

    bool isValid() const { return m_epoll >= 0 && m_wake >= 0; }
    // Before the application object exists: makes an epoll dispatcher the main thread's.
    // False, with Qt's own dispatcher left in place, when epoll cannot be set up.
    static bool install();

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier* notifier) override;
    void unregisterSocketNotifier(QSocketNotifier* notifier) override;
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                       QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override;
    void interrupt() override;

private:
    struct Notifiers {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
        QSocketNotifier* exception = nullptr;
        quint32 registered = 0; // the events the kernel has for this descriptor; 0: not added
        bool pending = false;   // in m_pending
        bool renew = false;     // a notifier took over a slot: the descriptor may be a new one
    };
    struct TimerData {
        qint64 intervalMs = 0;
        Qt::TimerType type = Qt::CoarseTimer;
        QObject* object = nullptr;
        qint64 deadlineNs = 0;
    };

    void updateInterest(int fd);
    void applyInterest();
    void dispatchSocket(int fd, quint32 events);
    int dispatchTimers();
    int timeoutMs() const;
    static qint64 nowNs();

    int m_epoll = -1;
    int m_wake = -1;
    std::atomic<bool> m_interrupted{false};
    QHash<int, Notifiers> m_notifiers;
    QList<int> m_pending; // descriptors whose interest may differ from what the kernel has
    QHash<int, TimerData> m_timers;
    std::map<std::pair<qint64, int>, int> m_deadlines; // (deadline, id) -> id, soonest first
};

} // namespace amarel

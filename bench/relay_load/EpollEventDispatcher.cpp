// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EpollEventDispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <cerrno>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

namespace amarel {
namespace {
// epoll_wait reports at most this many descriptors per pass. Interest is level-triggered, so any
// others still ready are reported on a later pass rather than lost.
constexpr int kMaxEventsPerPass = 512;
constexpr qint64 kNsPerMs = 1000 * 1000;
} // namespace

// Both descriptors are created close-on-exec, so a spawned child inherits neither. If either call
// fails, isValid is false and install discards the object. The eventfd is watched for input like
// any socket, and processEvents tells it apart by its number in data.fd.
EpollEventDispatcher::EpollEventDispatcher(QObject* parent)
    : QAbstractEventDispatcher(parent) {
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_epoll >= 0 && m_wake >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = m_wake;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    }
}

EpollEventDispatcher::~EpollEventDispatcher() {
    if (m_wake >= 0)
        ::close(m_wake);
    if (m_epoll >= 0)
        ::close(m_epoll);
}

// Every timer deadline uses monotonic nanoseconds, so wall-clock changes do not move timers.
// Seconds times 1000 times kNsPerMs is seconds times 10^9.
qint64 EpollEventDispatcher::nowNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 * kNsPerMs + ts.tv_nsec;
}

// Only records the notifier and queues the descriptor; applyInterest tells the kernel just before
// the next wait. A different notifier replacing one in the same slot sets renew. The number may
// now belong to a new socket that the kernel no longer watches, so this forces an epoll_ctl even
// when the event mask is unchanged.
void EpollEventDispatcher::registerSocketNotifier(QSocketNotifier* notifier) {
    const int fd = int(notifier->socket());
    Notifiers& n = m_notifiers[fd];
    QSocketNotifier** slot = notifier->type() == QSocketNotifier::Read    ? &n.read
                             : notifier->type() == QSocketNotifier::Write ? &n.write
                                                                          : &n.exception;
    if (*slot && *slot != notifier)
        n.renew = true;
    *slot = notifier;
    updateInterest(fd);
}

// Clears only the slots that point at this notifier, so unregistering a notifier already replaced
// in its slot leaves the newer one in place.
void EpollEventDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier) {
    const int fd = int(notifier->socket());
    const auto it = m_notifiers.find(fd);
    if (it == m_notifiers.end())
        return;
    if (it->read == notifier)
        it->read = nullptr;
    if (it->write == notifier)
        it->write = nullptr;
    if (it->exception == notifier)
        it->exception = nullptr;
    updateInterest(fd);
}

// Once a descriptor has no notifiers, its entry and its place in the queue go at once. Otherwise
// it is queued only once, since the pending flag keeps duplicates out of m_pending.
void EpollEventDispatcher::updateInterest(int fd) {
    const auto it = m_notifiers.find(fd);
    if (it == m_notifiers.end())
        return;
    if (!it->read && !it->write && !it->exception) {
        // At once: the descriptor may be closed and its number reused before the next wait.
        if (it->registered != 0)
            ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
        if (it->pending)
            m_pending.removeOne(fd);
        m_notifiers.erase(it);
        return;
    }
    if (!it->pending) {
        it->pending = true;
        m_pending.append(fd);
    }
}

// Every entry still in m_pending has at least one notifier, because updateInterest erases empty
// ones. So the mask is never zero, and registered is non-zero after the first pass. A descriptor
// whose mask matches what the kernel has, and that was not renewed, costs no system call.
void EpollEventDispatcher::applyInterest() {
    for (int fd : std::as_const(m_pending)) {
        const auto it = m_notifiers.find(fd);
        if (it == m_notifiers.end())
            continue;
        it->pending = false;
        epoll_event event{};
        event.data.fd = fd;
        if (it->read)
            event.events |= EPOLLIN;
        if (it->write)
            event.events |= EPOLLOUT;
        if (it->exception)
            event.events |= EPOLLPRI;
        if (event.events == it->registered && !it->renew)
            continue;
        it->renew = false;
        // A closed descriptor leaves the epoll set by itself; its number may come back for a
        // new socket before the old notifiers are gone. Either call falls back to the other.
        const int first = it->registered != 0 ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
        if (::epoll_ctl(m_epoll, first, fd, &event) != 0) {
            if (errno == ENOENT)
                ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
            else if (errno == EEXIST)
                ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event);
        }
        it->registered = event.events;
    }
    m_pending.clear();
}

// Hang-up and error wake both the read and the write notifier. A reader then sees end of stream
// and a writer sees the failure through its own handler.
void EpollEventDispatcher::dispatchSocket(int fd, quint32 events) {
    // Each delivery may unregister notifiers of this descriptor: look them up again each time.
    QEvent activation(QEvent::SockAct);
    if (events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) {
        const auto it = m_notifiers.constFind(fd);
        if (it != m_notifiers.cend() && it->read)
            QCoreApplication::sendEvent(it->read, &activation);
    }
    if (events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) {
        const auto it = m_notifiers.constFind(fd);
        if (it != m_notifiers.cend() && it->write)
            QCoreApplication::sendEvent(it->write, &activation);
    }
    if (events & EPOLLPRI) {
        const auto it = m_notifiers.constFind(fd);
        if (it != m_notifiers.cend() && it->exception)
            QCoreApplication::sendEvent(it->exception, &activation);
    }
}

// Any earlier registration of the id is removed first, so its old (deadline, id) key does not
// linger in m_deadlines. The interval is in milliseconds: 60 gives a deadline 60,000,000 ns from
// now.
void EpollEventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                                         QObject* object) {
    unregisterTimer(timerId);
    TimerData timer{interval, timerType, object, nowNs() + interval * kNsPerMs};
    m_deadlines.emplace(std::make_pair(timer.deadlineNs, timerId), timerId);
    m_timers.insert(timerId, timer);
}

bool EpollEventDispatcher::unregisterTimer(int timerId) {
    const auto it = m_timers.find(timerId);
    if (it == m_timers.end())
        return false;
    m_deadlines.erase(std::make_pair(it->deadlineNs, timerId));
    m_timers.erase(it);
    return true;
}

bool EpollEventDispatcher::unregisterTimers(QObject* object) {
    QList<int> ids;
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it->object == object)
            ids.append(it.key());
    }
    for (int id : ids)
        unregisterTimer(id);
    return !ids.isEmpty();
}

QList<QAbstractEventDispatcher::TimerInfo>
EpollEventDispatcher::registeredTimers(QObject* object) const {
    QList<TimerInfo> out;
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it->object == object)
            out.append(TimerInfo(it.key(), int(it->intervalMs), it->type));
    }
    return out;
}

// Rounds up to whole milliseconds: 1.2 ms left gives (1,200,000 + 999,999) / 1,000,000 = 2. An
// overdue timer gives 0, and an unknown id gives -1.
int EpollEventDispatcher::remainingTime(int timerId) {
    const auto it = m_timers.constFind(timerId);
    if (it == m_timers.cend())
        return -1;
    return int(qMax<qint64>(0, (it->deadlineNs - nowNs() + kNsPerMs - 1) / kNsPerMs));
}

// Rounded up so the wait never ends just before the deadline. It is -1 (block with no limit) when
// there are no timers, and capped at one day.
int EpollEventDispatcher::timeoutMs() const {
    if (m_deadlines.empty())
        return -1;
    const qint64 wait = m_deadlines.begin()->first.first - nowNs();
    if (wait <= 0)
        return 0;
    return int(qMin<qint64>((wait + kNsPerMs - 1) / kNsPerMs, 24 * 3600 * 1000));
}

int EpollEventDispatcher::dispatchTimers() {
    const qint64 now = nowNs();
    // Only timers due now: ones restarted by a handler wait for the next pass.
    QList<int> due;
    for (auto it = m_deadlines.begin(); it != m_deadlines.end() && it->first.first <= now; ++it)
        due.append(it->second);
    int fired = 0;
    for (int id : due) {
        const auto it = m_timers.find(id);
        // A timer unregistered by an earlier handler is gone. One re-registered by a handler has a
        // deadline after now, since registerTimer reads the clock later, so it is skipped.
        if (it == m_timers.end() || it->deadlineNs > now)
            continue;
        // Next expiry one interval after this one; a timer that fell behind skips ahead instead
        // of firing in a burst.
        m_deadlines.erase(std::make_pair(it->deadlineNs, id));
        // Example with a 60 ms interval and a deadline at 1000 ms: at now 1010 the next deadline
        // is 1060. At now 1130 that is already past, so it becomes 1190.
        qint64 next = it->deadlineNs + it->intervalMs * kNsPerMs;
        if (next <= now)
            next = now + it->intervalMs * kNsPerMs;
        it->deadlineNs = next;
        m_deadlines.emplace(std::make_pair(next, id), id);
        QObject* object = it->object;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(object, &event);
        ++fired;
    }
    return fired;
}

// Posted events go first, then the interest changes they made are committed, then the wait. The
// interrupted flag is cleared on entry and read after posted events, so an interrupt raised by
// them keeps this call from blocking.
bool EpollEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags) {
    m_interrupted.store(false);
    Q_EMIT awake();
    QCoreApplication::sendPostedEvents();

    const bool wait = (flags & QEventLoop::WaitForMoreEvents) && !m_interrupted.load();
    // Without WaitForMoreEvents the timeout is 0, a plain poll. aboutToBlock and the second awake
    // are emitted only when the call may block.
    int timeout = wait ? timeoutMs() : 0;
    if (wait && timeout != 0)
        Q_EMIT aboutToBlock();

    applyInterest();
    epoll_event events[kMaxEventsPerPass];
    int ready = ::epoll_wait(m_epoll, events, kMaxEventsPerPass, timeout);
    if (ready < 0)
        ready = 0; // EINTR: go round again
    if (timeout != 0)
        Q_EMIT awake();

    int handled = 0;
    for (int i = 0; i < ready; ++i) {
        const int fd = events[i].data.fd;
        // Reading the eventfd resets its counter to zero, so it stops being readable until the
        // next wakeUp. Wake-ups are not counted as handled.
        if (fd == m_wake) {
            eventfd_t value = 0;
            ::eventfd_read(m_wake, &value);
            continue;
        }
        if (flags & QEventLoop::ExcludeSocketNotifiers)
            continue; // level-triggered: reported again later
        dispatchSocket(fd, events[i].events);
        ++handled;
    }
    if (!(flags & QEventLoop::X11ExcludeTimers))
        handled += dispatchTimers();
    return handled > 0;
}

void EpollEventDispatcher::wakeUp() {
    ::eventfd_write(m_wake, 1);
}

// The flag is atomic because processEvents reads it. wakeUp makes a blocked epoll_wait return.
void EpollEventDispatcher::interrupt() {
    m_interrupted.store(true);
    wakeUp();
}

// QCoreApplication takes ownership of the installed dispatcher. A dispatcher whose descriptors
// could not be created is deleted, and Qt's default stays.
bool EpollEventDispatcher::install() {
    auto* dispatcher = new EpollEventDispatcher;
    if (!dispatcher->isValid()) {
        delete dispatcher;
        return false;
    }
    QCoreApplication::setEventDispatcher(dispatcher);
    return true;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QHash>

namespace amarel {

class Clock;

// Reports the relay's limits being reached without flooding the log: each limit at most once
// a minute, with how many times it was reached since. Never given a room code.
class LimitLog {
public:
    explicit LimitLog(Clock& clock)
        : m_clock(clock) {}

    // `limit` names the limit (a command-line flag, for example).
    void reached(const char* limit);
    // Any other event that may repeat quickly, said in `line`; lines are counted per text.
    void happened(const QByteArray& line);

    static constexpr qint64 kIntervalMs = 60 * 1000;

private:
    struct Entry {
        qint64 loggedMs = 0;
        bool logged = false;
        int unreported = 0;
    };
    Clock& m_clock;
    QHash<QByteArray, Entry> m_entries;
};

} // namespace amarel

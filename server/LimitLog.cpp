// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/LimitLog.h"

#include "platform/Clock.h"

#include <QLoggingCategory>

// Rate-limits warning lines per exact text: the first occurrence is logged at once, later ones are
// only counted until a minute has passed since that text was last written, and the next one is
// then logged with the count. Entries are never removed.
Q_DECLARE_LOGGING_CATEGORY(lcLimits)
Q_LOGGING_CATEGORY(lcLimits, "amarel.server.limits", QtWarningMsg)

namespace amarel {

void LimitLog::reached(const char* limit) {
    happened("limit " + QByteArray(limit) + " reached");
}

void LimitLog::happened(const QByteArray& line) {
    Entry& entry = m_entries[line];
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    if (entry.logged && now - entry.loggedMs < kIntervalMs) {
        ++entry.unreported;
        return;
    }
    if (entry.unreported > 0) {
        // The occurrence being logged now is the +1: four swallowed repeats print "5 times".
        qCWarning(lcLimits).nospace().noquote()
            << line << ", " << entry.unreported + 1 << " times in the last minute";
    } else {
        qCWarning(lcLimits).noquote() << line;
    }
    entry.logged = true;
    entry.loggedMs = now;
    entry.unreported = 0;
}

} // namespace amarel

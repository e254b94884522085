// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/ReplayText.h"

#include "core/Localized.h"

#include <algorithm>
#include <cmath>

namespace amarel {

QString replayDetail(double lengthSeconds, qint64 agoSeconds) {
    // A talk shorter than half a second still says it lasts something.
    const qint64 length = std::max<qint64>(1, std::llround(lengthSeconds));
    if (agoSeconds < 60)
        //% "%1 s · just now"
        return localized(QT_TRID_NOOP("walkie.replayJustNow")).arg(length);
    if (agoSeconds < 3600)
        //% "%1 s · %2 min ago"
        return localized(QT_TRID_NOOP("walkie.replayMinutes")).arg(length).arg(agoSeconds / 60);
    //% "%1 s · %2 h ago"
    return localized(QT_TRID_NOOP("walkie.replayHours")).arg(length).arg(agoSeconds / 3600);
}

QString replayLabel(bool replaying) {
    if (replaying)
        //% "Stop"
        return localized(QT_TRID_NOOP("walkie.replayStop"));
    //% "Replay"
    return localized(QT_TRID_NOOP("walkie.replay"));
}

QString keepLabel() {
    //% "Keep as note"
    return localized(QT_TRID_NOOP("walkie.keepAsNote"));
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/NoteText.h"

#include "core/Localized.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace amarel {

QString shortTimeWithoutSeconds(const QLocale& locale, QTime time) {
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(time, format.trimmed());
}

int noteLengthSeconds(const std::optional<double>& seconds) {
    // Far beyond any note's length: keeps the conversion to int defined.
    constexpr double longest = 1e6;
    if (!seconds || !std::isfinite(*seconds))
        return 0;
    return int(std::round(std::clamp(*seconds, -longest, longest)));
}

QString noteMetaText(const Note& note, const QLocale& locale) {
    QString text = shortTimeWithoutSeconds(locale, note.ts.toLocalTime().time());
    const QString dot = QStringLiteral(" \u00B7 ");
    if (note.keptFromTalk)
        //% "Kept from live talk"
        return text + dot + localized(QT_TRID_NOOP("notes.keptFromTalk"));
    if (!note.fromMe)
        return text;
    switch (note.status) {
    case Note::Status::sending:
        //% "Sending"
        return text + dot + localized(QT_TRID_NOOP("notes.sending"));
    case Note::Status::stored:
        //% "Saved for later"
        return text + dot + localized(QT_TRID_NOOP("notes.stored"));
    case Note::Status::delivered:
        return text + QStringLiteral(" \u2713\u2713");
    case Note::Status::received:
        break;
    }
    return text;
}

} // namespace amarel

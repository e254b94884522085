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

QString noteSpokenText(const Note& note, const QString& author, const QLocale& locale) {
    const QString time = shortTimeWithoutSeconds(locale, note.ts.toLocalTime().time());
    QString body = note.text.value_or(QString());
    if (note.voice)
        //% "voice note, %1 seconds"
        body = localized(QT_TRID_NOOP("a11y.voiceNote"),
                         QString::number(noteLengthSeconds(note.seconds)));
    QString state;
    if (note.fromMe) {
        switch (note.status) {
        case Note::Status::sending:
            //% "sending"
            state = localized(QT_TRID_NOOP("a11y.noteSending"));
            break;
        case Note::Status::stored:
            //% "saved for later"
            state = localized(QT_TRID_NOOP("a11y.noteStored"));
            break;
        case Note::Status::delivered:
            //% "delivered"
            state = localized(QT_TRID_NOOP("a11y.noteDelivered"));
            break;
        case Note::Status::received:
            break;
        }
    }
    // QString::arg with several arguments fills them in one pass: a "%1" in the note's own text
    // stays as written. Without a translation the key has no placeholder to fill.
    if (state.isEmpty()) {
        //% "%1, %2: %3"
        const QString format = localized(QT_TRID_NOOP("a11y.note"));
        return format.contains(QLatin1String("%1")) ? format.arg(author, time, body) : format;
    }
    //% "%1, %2, %3: %4"
    const QString format = localized(QT_TRID_NOOP("a11y.noteWithState"));
    return format.contains(QLatin1String("%1")) ? format.arg(author, time, state, body) : format;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>

namespace amarel {

// A text or voice note, own or received, identified by the sender's UUID string.
struct Note {
    enum class Status { sending, stored, delivered, received };

    QString id;
    bool fromMe = false;
    std::optional<QString> text;
    QDateTime ts;
    Status status = Status::sending;
    std::optional<QByteArray> voice; // one audio frame
    std::optional<double> seconds;
    // A partner's voice note made here from its live talk (never sent, only stored here).
    bool keptFromTalk = false;

    bool operator==(const Note&) const = default;

    static QString rawValue(Status status);
    static std::optional<Status> statusFromRaw(const QString& raw);

    // What one note holds, sent or received: characters as a person counts them, and UTF-8
    // bytes.
    static constexpr qsizetype maxCharacters = 500;
    static constexpr qsizetype maxBytes = 8192;
};

char* toString(const Note& note);

// A draft as the note field counts it: characters as a person counts them, and whether it
// holds more than one note takes (the rest stays in the draft when it is sent).
struct NoteDraft {
    qsizetype characters = 0;
    qsizetype limit = 0;
    bool over = false;
};

} // namespace amarel

Q_DECLARE_METATYPE(amarel::Note)

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/NoteStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <cmath>
#include <cstring>

// Every warning from the notes store, such as a file that could not be moved aside, is logged
// under this category.
Q_LOGGING_CATEGORY(lcNotes, "amarel.notes")

namespace amarel {
namespace {

// The notes file counts time from 2001-01-01 00:00 UTC, not from the Unix epoch.
constexpr qint64 referenceDateMs = 978307200000LL;

const QString fileName = QStringLiteral("notes.json");

// Subtracts the reference instant and converts to seconds, so a time one and a half seconds after
// the reference is written as 1.5.
double toReferenceSeconds(const QDateTime& ts) {
    return double(ts.toMSecsSinceEpoch() - referenceDateMs) / 1000.0;
}

// Rounds to the nearest millisecond before adding the reference back, so 1.0004 seconds reads back
// as 1000 ms; the result is always in UTC.
QDateTime fromReferenceSeconds(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(referenceDateMs + qint64(std::llround(seconds * 1000.0)),
                                          Qt::UTC);
}

// The four required keys must have exactly these JSON types; the optional ones may be absent or
// null, and any other type rejects the note, which in turn rejects the whole file in decode.
std::optional<Note> decodeNote(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    const QJsonValue fromMe = o.value(QLatin1String("fromMe"));
    const QJsonValue ts = o.value(QLatin1String("ts"));
    const QJsonValue status = o.value(QLatin1String("status"));
    if (!id.isString() || !fromMe.isBool() || !ts.isDouble() || !status.isString())
        return std::nullopt;
    const double seconds = ts.toDouble();
    const auto parsedStatus = Note::statusFromRaw(status.toString());
    // The bound of 1e13 seconds keeps seconds * 1000 far inside the qint64 range that llround and
    // the later addition need.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e13 || !parsedStatus)
        return std::nullopt;

    Note note;
    note.id = id.toString();
    note.fromMe = fromMe.toBool();
    note.ts = fromReferenceSeconds(seconds);
    note.status = *parsedStatus;

    const QJsonValue text = o.value(QLatin1String("text"));
    if (text.isString())
        note.text = text.toString();
    else if (!text.isUndefined() && !text.isNull())
        return std::nullopt;

    const QJsonValue voice = o.value(QLatin1String("voice"));
    if (voice.isString()) {
        // With the abort flag, any invalid Base64 yields an empty optional, so the note is refused
        // rather than kept with partial sound.
        auto decoded = QByteArray::fromBase64Encoding(voice.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        note.voice = *decoded;
    } else if (!voice.isUndefined() && !voice.isNull()) {
        return std::nullopt;
    }

    const QJsonValue secs = o.value(QLatin1String("seconds"));
    if (secs.isDouble())
        note.seconds = secs.toDouble();
    else if (!secs.isUndefined() && !secs.isNull())
        return std::nullopt;

    // Absent in files written before talk could be kept.
    const QJsonValue kept = o.value(QLatin1String("keptFromTalk"));
    if (kept.isBool())
        note.keptFromTalk = kept.toBool();
    else if (!kept.isUndefined() && !kept.isNull())
        return std::nullopt;
    return note;
}

} // namespace

QString Note::rawValue(Status status) {
    switch (status) {
    case Status::sending:
        return QStringLiteral("sending");
    case Status::stored:
        return QStringLiteral("stored");
    case Status::delivered:
        return QStringLiteral("delivered");
    case Status::received:
        return QStringLiteral("received");
    }
    // Reached only for a value outside the four cases; statusFromRaw never matches the empty
    // string this returns.
    return {};
}

std::optional<Note::Status> Note::statusFromRaw(const QString& raw) {
    // Matching through rawValue keeps reading and writing on the same spellings; the match is
    // exact and case-sensitive, so "Stored" is refused.
    for (Status s : {Status::sending, Status::stored, Status::delivered, Status::received}) {
        if (rawValue(s) == raw)
            return s;
    }
    return std::nullopt;
}

// The caller owns the new[] buffer and must delete[] it; size + 1 also copies the terminating null
// that QByteArray keeps after its data.
char* toString(const Note& note) {
    const QByteArray text = NoteStore::encode({note});
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.constData(), text.size() + 1);
    return out;
}

NoteStore::NoteStore(QString directory, Clock& clock)
    : m_directory(std::move(directory))
    , m_clock(clock) {}

QString NoteStore::filePath() const {
    // Creates the directory on every call, so files placed beside the notes file can be written
    // even before the first save.
    QDir().mkpath(m_directory);
    return QDir(m_directory).filePath(fileName);
}

// Optional fields are written only when set, which decodeNote reads back as absent.
QByteArray NoteStore::encode(const QList<Note>& notes) {
    QJsonArray array;
    for (const Note& note : notes) {
        QJsonObject o;
        o.insert(QLatin1String("id"), note.id);
        o.insert(QLatin1String("fromMe"), note.fromMe);
        if (note.text)
            o.insert(QLatin1String("text"), *note.text);
        o.insert(QLatin1String("ts"), toReferenceSeconds(note.ts));
        o.insert(QLatin1String("status"), Note::rawValue(note.status));
        if (note.voice)
            o.insert(QLatin1String("voice"), QString::fromLatin1(note.voice->toBase64()));
        if (note.seconds)
            o.insert(QLatin1String("seconds"), *note.seconds);
        // Only when set, so that files without kept talk read the same in older versions.
        if (note.keptFromTalk)
            o.insert(QLatin1String("keptFromTalk"), true);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// All or nothing: a parse error, a non-array, or a single bad note gives no list at all.
std::optional<QList<Note>> NoteStore::decode(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<Note> notes;
    const QJsonArray array = doc.array();
    notes.reserve(array.size());
    for (const auto& value : array) {
        auto note = decodeNote(value);
        if (!note)
            return std::nullopt;
        notes.append(std::move(*note));
    }
    return notes;
}

QList<Note> NoteStore::load() {
    const QString path = filePath();
    QFile file(path);
    // A missing file is a fresh start: nothing is moved aside and saving stays allowed.
    if (!file.exists())
        return {};
    if (file.open(QIODevice::ReadOnly)) {
        if (auto notes = decode(file.readAll()))
            return *notes;
        // Closed first so the rename below acts on a file this process no longer holds open.
        file.close();
    }
    // The history starts empty, but the unreadable file is kept beside it instead of being
    // overwritten by the next save.
    const QString aside = path + QStringLiteral(".unreadable-") +
                          m_clock.now().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    // Rename first; failing that, copy and remove. If the copy succeeds but the remove fails, the
    // original stays in place and saving is refused.
    if (QFile::rename(path, aside) || (QFile::copy(path, aside) && QFile::remove(path)))
        m_movedAside = aside;
    else
        m_unreadableInPlace = true;
    // Nothing clears this flag, so every later save of this store returns false.
    if (m_unreadableInPlace)
        qCWarning(lcNotes) << "could not move the unreadable notes file aside; not saving over it";
    return {};
}

bool NoteStore::save(const QList<Note>& notes) {
    // onSaved hears about failures too, including the refusal while an unreadable file is in
    // place.
    const bool saved = write(notes);
    if (onSaved)
        onSaved(saved);
    return saved;
}

bool NoteStore::write(const QList<Note>& notes) {
    if (m_unreadableInPlace)
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so the previous
    // content survives any failure before that.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encode(notes);
    // A short write cancels, so commit never installs half a JSON array.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace amarel

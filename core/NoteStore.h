// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Note.h"
#include "platform/Clock.h"

#include <QList>
#include <QString>
#include <functional>

namespace amarel {

// The notes history file "notes.json": a JSON array of notes, oldest first, with "ts" in
// seconds since 2001-01-01 UTC and voice bytes in Base64.
class NoteStore {
public:
    explicit NoteStore(QString directory, Clock& clock = Clock::system());

    // The stored notes; empty when the file is missing or unreadable. An unreadable file is
    // moved aside as "notes.json.unreadable-<UTC time>" so the next save destroys nothing.
    QList<Note> load();
    // Replaces the file as a whole; on failure the file keeps its previous content. Refused
    // while an unreadable file could not be moved aside.
    bool save(const QList<Note>& notes);
    // Told the outcome of every save.
    std::function<void(bool saved)> onSaved;

    QString filePath() const;
    // Where the last unreadable file was moved, empty when none was.
    QString movedAsidePath() const { return m_movedAside; }

    static QByteArray encode(const QList<Note>& notes);
    static std::optional<QList<Note>> decode(const QByteArray& json);

private:
    bool write(const QList<Note>& notes);
    QString m_directory;
    Clock& m_clock;
    QString m_movedAside;
    bool m_unreadableInPlace = false; // never overwrite a file we could not move aside
};

} // namespace amarel

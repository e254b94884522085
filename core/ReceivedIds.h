// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace amarel {

// The ids of the partner's notes received lately, beyond the history on screen, so that one
// the relay delivers again much later is recognised. Kept in "received.json" beside the notes:
// a JSON array of ids, oldest first, at most `capacity` of them.
class ReceivedIds {
public:
    // Far beyond the 200 notes on screen; the file stays near 150 KB.
    static constexpr qsizetype defaultCapacity = 4096;

    // `notesFile` is the notes history file; the ids live beside it.
    explicit ReceivedIds(QString notesFile, qsizetype capacity = defaultCapacity);

    // Reads the file; nothing is remembered when it is missing or unreadable.
    void load();
    bool contains(const QString& id) const { return m_set.contains(id); }
    // Remembers the id (forgetting the oldest beyond `capacity`) and writes the file; false when
    // it could not be written (the id is still remembered until the program ends).
    bool remember(const QString& id);
    // Forgets every id and removes the file (leaving a pairing).
    void clear();
    qsizetype size() const { return m_order.size(); }

private:
    QString path() const;

    QString m_notesFile;
    qsizetype m_capacity;
    QStringList m_order;
    QSet<QString> m_set;
};

} // namespace amarel

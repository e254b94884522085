// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/NoteListModel.h"

#include "core/NoteText.h"
#include "core/Notes.h"

#include <algorithm>

namespace amarel {
namespace {

// Compares the ids of count notes from aFrom in a and bFrom in b; follow checks kept against the
// new count first, so both ranges are in bounds.
bool sameIds(const QList<Note>& a, qsizetype aFrom, const QList<Note>& b, qsizetype bFrom,
             qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        if (a[aFrom + i].id != b[bFrom + i].id)
            return false;
    return true;
}

} // namespace

// The model holds its own copy of the notes; every notesChanged hands the new list to follow,
// which diffs it against that copy.
NoteListModel::NoteListModel(const Notes& notes, QObject* parent)
    : QAbstractListModel(parent)
    , m_notesSource(notes)
    , m_notes(notes.all()) {
    connect(&notes, &Notes::notesChanged, this, [this] { follow(m_notesSource.all()); });
    connect(&notes, &Notes::unplayedChanged, this, &NoteListModel::unplayedChanged);
}

int NoteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_notes.size());
}

QVariant NoteListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Note& note = m_notes[index.row()];
    switch (role) {
    case IdRole:
        return note.id;
    case FromMeRole:
        return note.fromMe;
    case Qt::DisplayRole:
    case TextRole:
        return note.text.value_or(QString());
    case TimeRole:
        return note.ts;
    case StatusRole:
        return Note::rawValue(note.status);
    case VoiceRole:
        return note.voice.has_value();
    case SecondsRole:
        return note.seconds.value_or(0.0);
    case MetaRole:
        return noteMetaText(note);
    case LengthRole:
        return noteLengthSeconds(note.seconds);
    case UnplayedRole:
        // Read live from the source rather than the copy, which is why unplayed changes come
        // through their own signal.
        return m_notesSource.isUnplayed(note.id);
    }
    return {};
}

QHash<int, QByteArray> NoteListModel::roleNames() const {
    return {{IdRole, "noteId"},        {FromMeRole, "fromMe"}, {TextRole, "text"},
            {TimeRole, "time"},        {StatusRole, "status"}, {VoiceRole, "isVoice"},
            {SecondsRole, "seconds"},  {MetaRole, "meta"},     {LengthRole, "length"},
            {UnplayedRole, "unplayed"}};
}

// Every row with this id gets a change limited to the unplayed role.
void NoteListModel::unplayedChanged(const QString& id) {
    for (qsizetype row = 0; row < m_notes.size(); ++row)
        if (m_notes[row].id == id)
            emit dataChanged(index(int(row)), index(int(row)), {UnplayedRole});
}

void NoteListModel::follow(const QList<Note>& notes) {
    const qsizetype oldCount = m_notes.size();
    const qsizetype newCount = notes.size();
    // Leading notes that are gone (the history keeps only the newest ones).
    qsizetype dropped = 0;
    // Counts old leading notes until one has the new list's first id; an empty new list drops them
    // all. Example: old A B C, new B C D gives dropped 1 and kept 2.
    while (dropped < oldCount && (newCount == 0 || m_notes[dropped].id != notes.first().id))
        ++dropped;
    const qsizetype kept = oldCount - dropped;
    // Kept notes must match the new list's start id by id, in order; otherwise no
    // remove-and-append describes the change, so the view resets.
    if (kept > newCount || !sameIds(m_notes, dropped, notes, 0, kept)) {
        beginResetModel();
        m_notes = notes;
        endResetModel();
        return;
    }
    if (dropped > 0) {
        beginRemoveRows({}, 0, int(dropped - 1));
        m_notes.remove(0, dropped);
        endRemoveRows();
    }
    // Rows matched by id may still differ in status or other fields; each such row is replaced and
    // reported on its own.
    for (qsizetype row = 0; row < kept; ++row) {
        if (m_notes[row] == notes[row])
            continue;
        m_notes[row] = notes[row];
        emit dataChanged(index(int(row)), index(int(row)));
    }
    // In the example, D goes in as row 2, after the kept B and C.
    if (newCount > kept) {
        beginInsertRows({}, int(kept), int(newCount - 1));
        m_notes.append(notes.mid(kept));
        endInsertRows();
    }
}

} // namespace amarel

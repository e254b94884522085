// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Note.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace amarel {

class Notes;

// The notes as a list for the screens, oldest first. Follows every change of the
// model's notes with the smallest change it can name: a status change is one changed row, a
// new note one inserted row, the oldest dropped one removed row; anything else resets.
class NoteListModel final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notes come from AppModel.notes.list")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        FromMeRole,
        TextRole,
        TimeRole,
        StatusRole,
        VoiceRole,
        SecondsRole,
        MetaRole,     // the time and, for own notes, the delivery state
        LengthRole,   // whole seconds of a voice note as shown
        UnplayedRole, // a partner's voice note not yet played on this device
    };
    Q_ENUM(Role)

    explicit NoteListModel(const Notes& notes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void follow(const QList<Note>& notes);
    void unplayedChanged(const QString& id);

    const Notes& m_notesSource;
    QList<Note> m_notes;
};

} // namespace amarel

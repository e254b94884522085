// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/ReceivedIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <utility>

namespace amarel {

ReceivedIds::ReceivedIds(QString notesFile, qsizetype capacity)
    : m_notesFile(std::move(notesFile))
    , m_capacity(capacity) {}

QString ReceivedIds::path() const {
    // The ids file sits in the same directory as the notes file: a notes file "/d/notes.json"
    // gives "/d/received.json".
    return QFileInfo(m_notesFile).dir().filePath(QStringLiteral("received.json"));
}

void ReceivedIds::load() {
    // Cleared first, so a failed open or bad content leaves nothing remembered.
    m_order.clear();
    m_set.clear();
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Text that is not a JSON array yields an empty array here, so it loads as no ids.
    const QJsonArray ids = QJsonDocument::fromJson(file.readAll()).array();
    for (const auto& id : ids) {
        // Non-string entries are dropped, and a repeated id keeps its first, older position.
        if (!id.isString() || m_set.contains(id.toString()))
            continue;
        m_order.append(id.toString());
        m_set.insert(id.toString());
    }
    // A file written by hand with more is cut to the newest.
    while (m_order.size() > m_capacity)
        m_set.remove(m_order.takeFirst());
}

bool ReceivedIds::remember(const QString& id) {
    // A known id is neither moved nor written again.
    if (m_set.contains(id))
        return true;
    m_order.append(id);
    m_set.insert(id);
    // Trimming takes from the front, the oldest: with capacity 4096, the 4097th id pushes out the
    // first.
    while (m_order.size() > m_capacity)
        m_set.remove(m_order.takeFirst());
    QJsonArray ids;
    for (const QString& known : std::as_const(m_order))
        ids.append(known);
    QDir().mkpath(QFileInfo(path()).path());
    // QSaveFile replaces the old file only on commit(), so a failed write leaves the previous list
    // on disk.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(ids).toJson(QJsonDocument::Compact);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ReceivedIds::clear() {
    m_order.clear();
    m_set.clear();
    QFile::remove(path());
}

} // namespace amarel

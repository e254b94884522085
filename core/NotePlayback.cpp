// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Voice notes played from the notes screen: one at a time, at the chosen speed, with their
// progress; and the partner's voice notes not yet played here.
#include "core/Notes.h"

#include "audio/AudioEngine.h"

#include "core/Localized.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <algorithm>

namespace amarel {
namespace {

// Percent, so the stored number stays an integer.
const QString keyNoteSpeed = QStringLiteral("noteSpeed");
// Often enough for a smooth progress bar; the sound itself never waits for it.
constexpr Milliseconds progressInterval{100};

QString unplayedPath(const QString& notesFile) {
    return QFileInfo(notesFile).dir().filePath(QStringLiteral("unplayed.json"));
}

} // namespace

void Notes::setSpeed(double speed) {
    if (speed != 1.0 && speed != 1.5 && speed != 2.0)
        return;
    m_prefs.setInteger(keyNoteSpeed, qint64(speed * 100));
    if (std::exchange(m_speed, speed) != speed)
        emit speedChanged();
}

void Notes::toggleNote(const QString& id) {
    if (!m_playing.isEmpty() && m_playing == id) {
        stopNote();
        return;
    }
    const auto note =
        std::find_if(m_notes.cbegin(), m_notes.cend(), [&id](const Note& n) { return n.id == id; });
    if (note == m_notes.cend() || !note->voice || !m_audio.playTrackedNote(*note->voice, m_speed)) {
        stopNote();
        //% "This voice note cannot be played"
        toast(localized(QT_TRID_NOOP("toast.cantPlay")));
        return;
    }
    setUnplayed(id, false);
    setPlaying(id, 0.0);
    if (!m_playbackPoll) {
        m_playbackPoll = m_clock.createTimer();
        m_playbackPoll->setCallback([this] { followPlayback(); });
    }
    m_playbackPoll->start(progressInterval);
}

void Notes::stopNote() {
    m_audio.stopTrackedNote();
    if (m_playbackPoll)
        m_playbackPoll->stop();
    setPlaying(QString(), 0.0);
}

void Notes::followPlayback() {
    if (!m_audio.trackedNotePlaying()) {
        stopNote();
        return;
    }
    setPlaying(m_playing, m_audio.trackedNoteProgress());
}

// By value: callers pass m_playing itself.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Notes::setPlaying(QString id, double progress) {
    if (std::exchange(m_playing, id) != id)
        emit playingChanged();
    if (std::exchange(m_progress, progress) != progress)
        emit progressChanged();
}

// The speed from the preferences and the unplayed notes from their file.
void Notes::restorePlayback() {
    if (const auto speed = m_prefs.integer(keyNoteSpeed); speed && (*speed == 150 || *speed == 200))
        m_speed = double(*speed) / 100.0;
    QFile file(unplayedPath(m_store.filePath()));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only ids of notes still kept: the history drops its oldest ones.
    QSet<QString> kept;
    for (const Note& note : m_notes)
        kept.insert(note.id);
    const QJsonArray ids = QJsonDocument::fromJson(file.readAll()).array();
    for (const auto& id : ids)
        if (id.isString() && kept.contains(id.toString()))
            m_unplayed.insert(id.toString());
}

void Notes::setUnplayed(const QString& id, bool unplayed) {
    if (m_unplayed.contains(id) == unplayed)
        return;
    if (unplayed)
        m_unplayed.insert(id);
    else
        m_unplayed.remove(id);
    saveUnplayed();
    emit unplayedChanged(id);
}

void Notes::saveUnplayed() {
    QJsonArray ids;
    for (const Note& note : m_notes)
        if (m_unplayed.contains(note.id))
            ids.append(note.id);
    const QString path = unplayedPath(m_store.filePath());
    QDir().mkpath(QFileInfo(path).path());
    // A failure only loses dots: the notes themselves are not touched.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(ids).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

} // namespace amarel

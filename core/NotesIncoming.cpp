// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The partner's notes as they arrive: kept, acknowledged once in the file, announced.
#include "core/Notes.h"

#include "audio/AudioEngine.h"
#include "audio/VoiceNote.h"
#include "core/Characters.h"
#include "core/Encryption.h"
#include "core/FreshId.h"
#include "core/Localized.h"
#include "core/Pairing.h"
#include "core/Settings.h"
#include "device/Haptics.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"

#include <algorithm>
#include <cmath>

namespace amarel {
namespace {

// Beyond this a partner's time could not be written to the notes file and read back (the
// file refuses such times as corrupt); it counts as absent, like a missing one.
constexpr double latestWireSeconds = 1e12;

std::optional<QDateTime> dateFromWire(const std::optional<double>& seconds) {
    if (!seconds || !std::isfinite(*seconds) || std::abs(*seconds) > latestWireSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000.0)), Qt::UTC);
}

bool containsId(const QList<Note>& notes, const QString& id) {
    return std::any_of(notes.cbegin(), notes.cend(),
                       [&id](const Note& note) { return note.id == id; });
}

} // namespace

void Notes::keepReceived(const Note& note) {
    // Acknowledged only once it is in the file: the relay deletes its copy on our ack.
    if (addNote(note)) {
        m_receivedIds.remember(note.id);
        m_encryption.acknowledge(note.id);
        return;
    }
    m_unsavedReceived.insert(note.id);
    if (!std::exchange(m_toldUnsaved, true))
        //% "A received note could not be saved. It is shown until Amarel closes and will be "
        //% "delivered again."
        toast(localized(QT_TRID_NOOP("toast.notesNotSaved")));
}

void Notes::notifyIfNeeded(const QString& body) {
    // In the foreground the screens show what arrived.
    if ((!effects.foreground || effects.foreground()) || !m_notifications)
        return;
    m_notifications->post(freshId(), m_pairing.partnerDisplayName(), body);
}

bool Notes::acknowledgedAgain(const QString& id) {
    // A repeated delivery is only acknowledged again, once the note is in the file; also one
    // the history no longer shows (a relay replaying an old note).
    if (!containsId(m_notes, id) && !m_receivedIds.contains(id))
        return false;
    if (!m_unsavedReceived.contains(id) || save())
        m_encryption.acknowledge(id);
    return true;
}

Note Notes::receivedNote(const QString& id, const Msg& msg) const {
    Note note;
    note.id = id;
    note.fromMe = false;
    note.ts = dateFromWire(msg.ts).value_or(m_clock.now());
    note.status = Note::Status::received;
    return note;
}

void Notes::announceReceived(const QString& body) {
    notifyIfNeeded(body);
    if (!m_visible)
        setUnread(m_unread + 1);
}

void Notes::receiveNote(const Msg& msg) {
    if (!msg.id || acknowledgedAgain(*msg.id))
        return;
    const QString& id = *msg.id;
    Note note = receivedNote(id, msg);
    note.text = leftCharacters(msg.text.value_or(QString()), Note::maxCharacters, Note::maxBytes);
    keepReceived(note);
    m_haptics.play(Haptics::Pattern::kiss);
    announceReceived(*note.text);
}

void Notes::receiveVoice(const Msg& msg) {
    if (!msg.id || acknowledgedAgain(*msg.id))
        return;
    const QString& id = *msg.id;
    std::optional<QByteArray> voice = voiceNoteBytes(msg);
    // One that would decode to more than a note can hold counts as undecodable.
    if (voice && !VoiceNoteDecoder::withinBound(*voice))
        voice.reset();
    if (voice) {
        Note note = receivedNote(id, msg);
        note.voice = std::move(voice);
        if (msg.dur && std::isfinite(*msg.dur))
            note.seconds = *msg.dur;
        // Shown with its dot from the start, unless the speaker plays it on arrival.
        m_unplayed.insert(id);
        keepReceived(note);
        if (m_settings.speakerOn() && m_audio.playNote(*note.voice))
            setUnplayed(id, false);
        else
            saveUnplayed();
        //% "Voice note"
        announceReceived(QStringLiteral("\U0001F399\uFE0F ") +
                         localized(QT_TRID_NOOP("notes.voice")));
        return;
    }
    // A voice message without usable data is acknowledged, and otherwise dropped.
    m_encryption.acknowledge(id);
}

bool Notes::keepHeard(const QByteArray& voice, double seconds, const QDateTime& began) {
    Note note;
    note.id = freshId();
    note.fromMe = false;
    note.ts = began;
    note.status = Note::Status::received;
    note.voice = voice;
    note.seconds = seconds;
    note.keptFromTalk = true;
    // Already heard: no unplayed dot, no notification, no unread count.
    return addNote(note);
}

} // namespace amarel

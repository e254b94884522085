// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The notes history with its file, sending own notes and following their delivery.
#include "core/Notes.h"

#include "core/Characters.h"
#include "core/Encryption.h"
#include "core/FreshId.h"
#include "platform/Clock.h"

#include <algorithm>
#include <utility>

namespace amarel {
namespace {

constexpr qsizetype notesKept = 200;

} // namespace

Notes::Notes(Services services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_prefs(services.prefs)
    , m_audio(services.audio)
    , m_haptics(services.haptics)
    , m_notifications(services.notifications)
    , m_encryption(services.encryption)
    , m_pairing(services.pairing)
    , m_settings(services.settings)
    , m_store(services.dataDir, services.clock)
    , m_receivedIds(m_store.filePath())
    , m_notes(m_store.load())
    , m_list(*this, this) {
    m_receivedIds.load();
    m_store.onSaved = [this](bool saved) {
        if (effects.saved)
            effects.saved(saved);
    };
    restorePlayback();
}

Notes::~Notes() = default;

void Notes::toast(const QString& text) {
    if (effects.toast)
        effects.toast(text);
}

bool Notes::addNote(const Note& note) {
    m_notes.append(note);
    if (m_notes.size() > notesKept)
        m_notes.remove(0, m_notes.size() - notesKept);
    const bool saved = save();
    emit notesChanged();
    return saved;
}

bool Notes::save() {
    if (!m_store.save(m_notes))
        return false;
    m_unsavedReceived.clear();
    return true;
}

Msg Notes::noteMessage(const Note& note) const {
    Msg msg(note.voice ? MsgType::voice : MsgType::note);
    msg.id = note.id;
    msg.store = true;
    msg.ts = double(note.ts.toMSecsSinceEpoch()) / 1000.0;
    msg.text = note.text;
    if (note.voice) {
        msg.data = QString::fromLatin1(note.voice->toBase64());
        msg.dur = note.seconds;
    }
    return msg;
}

QString Notes::sendNote(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return text;
    // The partner keeps no more than this of a note; the rest waits for the next one.
    const QString head = leftCharacters(trimmed, Note::maxCharacters, Note::maxBytes);
    Note note;
    note.id = freshId();
    note.fromMe = true;
    note.text = head;
    note.ts = m_clock.now();
    note.status = Note::Status::sending;
    addNote(note);
    // Not accepted while disconnected: the note stays sending and goes out at the next
    // connection.
    m_encryption.send(noteMessage(note));
    return trimmed.mid(head.size());
}

void Notes::sendVoice(const QByteArray& voice, double seconds) {
    Note note;
    note.id = freshId();
    note.fromMe = true;
    note.ts = m_clock.now();
    note.status = Note::Status::sending;
    note.voice = voice;
    note.seconds = seconds;
    addNote(note);
    // Unsent, it stays "sending" and goes out again with the pending notes.
    m_encryption.send(noteMessage(note));
}

NoteDraft Notes::noteDraft(const QString& text) {
    const QString trimmed = text.trimmed();
    NoteDraft draft;
    draft.characters = characterCount(trimmed);
    draft.limit = Note::maxCharacters;
    draft.over =
        leftCharacters(trimmed, Note::maxCharacters, Note::maxBytes).size() < trimmed.size();
    return draft;
}

void Notes::flushPending() {
    // Sending changes no status: only the relay's "stored" or the partner's "ack" does.
    for (const Note& note : std::as_const(m_notes)) {
        if (note.fromMe && note.status == Note::Status::sending)
            m_encryption.send(noteMessage(note));
    }
}

void Notes::receiveAck(const Msg& msg) {
    if (msg.id)
        setStatus(*msg.id, Note::Status::delivered);
}

void Notes::receiveStored(const Msg& msg) {
    if (msg.id)
        setStatus(*msg.id, Note::Status::stored);
}

void Notes::setStatus(const QString& id, Note::Status status) {
    const auto found = std::find_if(m_notes.begin(), m_notes.end(),
                                    [&id](const Note& note) { return note.id == id; });
    // Delivered is final: a late "stored" does not undo the partner's acknowledgement.
    if (found == m_notes.end() || found->status == Note::Status::delivered)
        return;
    found->status = status;
    save();
    emit notesChanged();
}

void Notes::setUnread(int count) {
    if (std::exchange(m_unread, count) != count)
        emit unreadChanged();
}

void Notes::setVisible(bool visible) {
    if (std::exchange(m_visible, visible) != visible)
        emit visibleChanged();
}

void Notes::clear() {
    m_store.save({});
    m_receivedIds.clear();
    m_unsavedReceived.clear();
    stopNote();
    if (!m_notes.isEmpty()) {
        m_notes.clear();
        emit notesChanged();
    }
    m_unplayed.clear();
    saveUnplayed();
}

void Notes::forgetReceivedIds() {
    m_receivedIds.clear();
}

} // namespace amarel

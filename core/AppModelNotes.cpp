// Text and voice notes: the history with its file, sending and re-sending own notes, their
// delivery states, and the reception of the partner's notes.
#include "core/AppModel.h"

#include "audio/VoiceNote.h"
#include "core/Characters.h"
#include "core/FreshId.h"
#include "core/Localized.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"

#include <algorithm>
#include <cmath>

namespace amarel {
namespace {

constexpr qsizetype notesKept = 200;
constexpr qsizetype noteLength = 500;         // characters as a person counts them
constexpr qsizetype receivedNoteBytes = 8192; // UTF-8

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

bool AppModel::addNote(const Note& note) {
    m_notes.append(note);
    if (m_notes.size() > notesKept)
        m_notes.remove(0, m_notes.size() - notesKept);
    const bool saved = saveNotes();
    emit notesChanged();
    return saved;
}

bool AppModel::saveNotes() {
    if (!m_noteStore.save(m_notes))
        return false;
    m_unsavedReceived.clear();
    return true;
}

void AppModel::keepReceived(const Note& note) {
    // Acknowledged only once it is in the file: the relay deletes its copy on our ack.
    if (addNote(note)) {
        m_receivedIds.remember(note.id);
        ack(note.id);
        return;
    }
    m_unsavedReceived.insert(note.id);
    if (!std::exchange(m_toldNotesUnsaved, true))
        //% "A received note could not be saved. It is shown until Amarel closes and will be "
        //% "delivered again."
        showToast(localized(QT_TRID_NOOP("toast.notesNotSaved")));
}

Msg AppModel::noteMessage(const Note& note) const {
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

QString AppModel::sendNote(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return text;
    // The partner keeps no more than this of a note; the rest waits for the next one.
    const QString head = leftCharacters(trimmed, noteLength, receivedNoteBytes);
    Note note;
    note.id = freshId();
    note.fromMe = true;
    note.text = head;
    note.ts = m_clock.now();
    note.status = Note::Status::sending;
    addNote(note);
    // Not accepted while disconnected: the note stays sending and goes out at the next
    // connection.
    sendToPartner(noteMessage(note));
    return trimmed.mid(head.size());
}

NoteDraft AppModel::noteDraft(const QString& text) {
    const QString trimmed = text.trimmed();
    NoteDraft draft;
    draft.characters = characterCount(trimmed);
    draft.limit = noteLength;
    draft.over = leftCharacters(trimmed, noteLength, receivedNoteBytes).size() < trimmed.size();
    return draft;
}

void AppModel::flushPending() {
    // Sending changes no status: only the relay's "stored" or the partner's "ack" does.
    for (const Note& note : std::as_const(m_notes)) {
        if (note.fromMe && note.status == Note::Status::sending)
            sendToPartner(noteMessage(note));
    }
}

void AppModel::setStatus(const QString& id, Note::Status status) {
    const auto found = std::find_if(m_notes.begin(), m_notes.end(),
                                    [&id](const Note& note) { return note.id == id; });
    // Delivered is final: a late "stored" does not undo the partner's acknowledgement.
    if (found == m_notes.end() || found->status == Note::Status::delivered)
        return;
    found->status = status;
    saveNotes();
    emit notesChanged();
}

void AppModel::keptRunningInBackground() {
    static const QString keyToldBackground = QStringLiteral("bgToldOnce");
    if (!m_notifications || m_prefs.flag(keyToldBackground))
        return;
    m_prefs.setBoolean(keyToldBackground, true);
    //% "Amarel keeps listening"
    const QString title = localized(QT_TRID_NOOP("notify.background.title"));
    //% "%1 can still reach you. To quit, press Ctrl+Q in the window or use Quit in the settings."
    const QString body = localized(QT_TRID_NOOP("notify.background.body"), partnerDisplayName());
    m_notifications->post(QStringLiteral("amarel.background"), title, body);
}

void AppModel::ack(const QString& id) {
    Msg msg(MsgType::ack);
    msg.id = id;
    sendToPartner(msg);
}

void AppModel::notifyIfNeeded(const QString& body) {
    // In the foreground the screens show what arrived.
    if (m_isForeground || !m_notifications)
        return;
    m_notifications->post(freshId(), partnerDisplayName(), body);
}

bool AppModel::acknowledgedAgain(const QString& id) {
    // A repeated delivery is only acknowledged again, once the note is in the file; also one
    // the history no longer shows (a relay replaying an old note).
    if (!containsId(m_notes, id) && !m_receivedIds.contains(id))
        return false;
    if (!m_unsavedReceived.contains(id) || saveNotes())
        ack(id);
    return true;
}

Note AppModel::receivedNote(const QString& id, const Msg& msg) const {
    Note note;
    note.id = id;
    note.fromMe = false;
    note.ts = dateFromWire(msg.ts).value_or(m_clock.now());
    note.status = Note::Status::received;
    return note;
}

void AppModel::announceReceived(const QString& body) {
    notifyIfNeeded(body);
    if (!m_notesVisible)
        setUnreadNotes(m_unreadNotes + 1);
}

void AppModel::receiveNote(const Msg& msg) {
    if (!msg.id || acknowledgedAgain(*msg.id))
        return;
    const QString& id = *msg.id;
    Note note = receivedNote(id, msg);
    note.text = leftCharacters(msg.text.value_or(QString()), noteLength, receivedNoteBytes);
    keepReceived(note);
    playHaptic(QStringLiteral("kiss"));
    announceReceived(*note.text);
}

void AppModel::receiveVoice(const Msg& msg) {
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
        if (m_speakerOn && playVoiceNote(*note.voice))
            setUnplayed(id, false);
        else
            saveUnplayed();
        //% "Voice note"
        announceReceived(QStringLiteral("\U0001F399\uFE0F ") +
                         localized(QT_TRID_NOOP("notes.voice")));
        return;
    }
    // A voice message without usable data is acknowledged, and otherwise dropped.
    ack(id);
}

void AppModel::dispatchToLaterStage(const Msg& msg) {
    const MsgType t = msg.type();
    if (t == MsgType::note) {
        receiveNote(msg);
    } else if (t == MsgType::voice) {
        receiveVoice(msg);
    } else if (t == MsgType::nudge) {
        receiveNudge(msg);
    } else if (t == MsgType::touch) {
        receiveTouch(msg);
    } else if (t == MsgType::ack) {
        if (msg.id)
            setStatus(*msg.id, Note::Status::delivered);
    } else if (t == MsgType::stored) {
        if (msg.id)
            setStatus(*msg.id, Note::Status::stored);
    } else if (t == MsgType::bye) {
        receiveBye(msg);
    }
    // Any other type is ignored.
}

} // namespace amarel

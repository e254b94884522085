// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Note.h"
#include "core/NoteListModel.h"
#include "core/NoteStore.h"
#include "core/ReceivedIds.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace amarel {

class AudioEngine;
class Clock;
class Encryption;
class Haptics;
class Notifications;
class Pairing;
class Preferences;
class Settings;
class Timer;
struct Msg;

// Text and voice notes: the history with its file, sending and re-sending own notes, their
// delivery states, the partner's notes as they arrive, and voice notes played from the notes
// screen one at a time.
class Notes final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.notes")
    Q_PROPERTY(amarel::NoteListModel* list READ list CONSTANT)
    Q_PROPERTY(int unread READ unread WRITE setUnread NOTIFY unreadChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    // The id of the voice note playing ("" when none), the share of it played, and the speed
    // (1, 1.5 or 2; kept in the preferences).
    Q_PROPERTY(QString playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)

public:
    struct Services {
        Clock& clock;
        Preferences& prefs;
        AudioEngine& audio;
        Haptics& haptics;
        // Null where the platform has none.
        Notifications* notifications;
        QString dataDir;
        Encryption& encryption;
        const Pairing& pairing;
        const Settings& settings;
    };
    struct Effects {
        std::function<void(const QString&)> toast;
        std::function<bool()> foreground;
        // Whether the notes file could be written, after each write.
        std::function<void(bool saved)> saved;
    };

    Notes(Services services, QObject* parent = nullptr);
    ~Notes() override;

    Effects effects;

    // How much of a draft one note takes.
    static NoteDraft noteDraft(const QString& text);

    const QList<Note>& all() const { return m_notes; }
    NoteListModel* list() { return &m_list; }
    int unread() const { return m_unread; }
    void setUnread(int count);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    QString playing() const { return m_playing; }
    double progress() const { return m_progress; }
    double speed() const { return m_speed; }
    // Other speeds than 1, 1.5 and 2 are ignored.
    void setSpeed(double speed);
    // A partner's voice note that has not been played on this device yet.
    bool isUnplayed(const QString& id) const { return m_unplayed.contains(id); }
    QString filePath() const { return m_store.filePath(); }

    // Sends what fits in one note (500 characters, 8 KiB) and gives back the rest, which the
    // draft keeps: nothing typed is dropped.
    Q_INVOKABLE QString sendNote(const QString& text);
    // Keeps and sends a voice note recorded here.
    void sendVoice(const QByteArray& voice, double seconds);
    // Keeps the partner's talk heard live as a voice note from the partner, received at
    // `began`, marked as kept from talk; stored, never sent. False when it could not be saved.
    bool keepHeard(const QByteArray& voice, double seconds, const QDateTime& began);
    // Plays the voice note, or stops it when it is the one playing. A note that cannot play
    // gives the toast "toast.cantPlay".
    Q_INVOKABLE void toggleNote(const QString& id);
    Q_INVOKABLE void stopNote();

    // Own notes still "sending" go out again.
    void flushPending();
    // The partner's notes and what became of ours.
    void receiveNote(const Msg& msg);
    void receiveVoice(const Msg& msg);
    void receiveAck(const Msg& msg);
    void receiveStored(const Msg& msg);
    // Posts a notification while the window is not in front.
    void notifyIfNeeded(const QString& body);
    // Every note and everything known of them goes (the pairing ended).
    void clear();
    // A new pairing: ids of an earlier partner's notes mean nothing.
    void forgetReceivedIds();

signals:
    void notesChanged();
    void unplayedChanged(const QString& id);
    void unreadChanged();
    void visibleChanged();
    void playingChanged();
    void progressChanged();
    void speedChanged();

private:
    // False when the notes file could not be written.
    bool addNote(const Note& note);
    bool save();
    // Adds a received note and acknowledges it once saved.
    void keepReceived(const Note& note);
    Msg noteMessage(const Note& note) const;
    void setStatus(const QString& id, Note::Status status);
    bool acknowledgedAgain(const QString& id);
    Note receivedNote(const QString& id, const Msg& msg) const;
    void announceReceived(const QString& body);
    void toast(const QString& text);

    void followPlayback();
    void setPlaying(QString id, double progress);
    void restorePlayback();
    void setUnplayed(const QString& id, bool unplayed);
    void saveUnplayed();

    Clock& m_clock;
    Preferences& m_prefs;
    AudioEngine& m_audio;
    Haptics& m_haptics;
    Notifications* m_notifications;
    Encryption& m_encryption;
    const Pairing& m_pairing;
    const Settings& m_settings;
    NoteStore m_store;
    // Beyond the history kept: a note the relay delivers again long after is known.
    ReceivedIds m_receivedIds;
    QList<Note> m_notes;
    NoteListModel m_list;
    int m_unread = 0;
    bool m_visible = false;
    // Received notes kept only in memory: the file could not be written. Not acknowledged, so
    // the relay delivers them again.
    QSet<QString> m_unsavedReceived;
    bool m_toldUnsaved = false;
    QString m_playing;
    double m_progress = 0.0;
    double m_speed = 1.0;
    std::unique_ptr<Timer> m_playbackPoll;
    // Kept in its own file beside the notes (the notes file's format stays as it is) and
    // never sent.
    QSet<QString> m_unplayed;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace amarel {

class AudioEngine;
class Notes;
class Pairing;

// What the partner just said, heard again: the last 60 s of its live talk as it was played
// here (walkie and together), in memory only. A talk is a run of live frames with pauses
// shorter than `talkPause`; a talk that begins more than `window` after the last one ended
// starts afresh. Live talk always wins over a replay. The last talk can be kept as a voice
// note from the partner, at most its last 30 s.
class Replay final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.replay")
    Q_PROPERTY(bool canReplay READ canReplay NOTIFY changed)
    Q_PROPERTY(bool replaying READ replaying NOTIFY changed)
    // Seconds of talk kept, and when the last talk ended.
    Q_PROPERTY(double length READ length NOTIFY changed)
    Q_PROPERTY(QDateTime endedAt READ endedAt NOTIFY changed)
    // Whether there is a last talk to keep as a note, and whether it is kept already.
    Q_PROPERTY(bool canKeep READ canKeep NOTIFY changed)

public:
    static constexpr Milliseconds window{60000};
    // Longer than the gap between frames with jitter, shorter than a pause between turns.
    static constexpr Milliseconds talkPause{1000};
    // As long as a recorded voice note may be.
    static constexpr int keepSeconds = 30;

    struct Services {
        Clock& clock;
        AudioEngine& audio;
        Notes& notes;
        const Pairing& pairing;
    };
    struct Effects {
        std::function<void(const QString&)> toast;
    };

    Replay(Services services, QObject* parent = nullptr);
    ~Replay() override;

    Effects effects;

    bool canReplay() const;
    bool replaying() const { return m_replaying; }
    double length() const;
    QDateTime endedAt() const { return m_ended; }
    bool canKeep() const;
    // Whole seconds since the last talk ended, on the model's clock.
    qint64 agoSeconds() const;

    // A live frame of the partner's that is played: it ends a replay and is kept.
    void hear(const QByteArray& frame);
    // Live talk that is not played (the speaker is muted) still wins over a replay.
    void liveNotHeard() { stopReplay(); }

    // At the note speed, through the player; a toast when it cannot play.
    Q_INVOKABLE void replay();
    Q_INVOKABLE void stopReplay();
    Q_INVOKABLE void toggleReplay();
    // The last talk, at most its last 30 s, as a voice note from the partner. False (with a
    // toast) when there is none or it could not be made or stored.
    Q_INVOKABLE bool keepAsNote();
    // Everything heard is forgotten (the pairing ended).
    void clear();

signals:
    void changed();

private:
    void talkOver();
    void followPlayback();
    void setReplaying(bool replaying);
    void toast(const QString& text);

    Clock& m_clock;
    AudioEngine& m_audio;
    Notes& m_notes;
    const Pairing& m_pairing;

    bool m_talkOpen = false;
    // Where the last talk begins in the engine's ring of heard audio, and when it was heard.
    qint64 m_talkFrom = 0;
    QDateTime m_began;
    QDateTime m_ended;
    // The ring position up to which the last talk was kept as a note.
    qint64 m_keptUpTo = -1;
    bool m_replaying = false;
    quint64 m_replayTag = 0;
    std::unique_ptr<Timer> m_talkTimer;
    std::unique_ptr<Timer> m_playbackPoll;
};

} // namespace amarel

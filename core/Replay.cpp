// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Replay.h"

#include "audio/AudioEngine.h"
#include "core/Localized.h"
#include "core/Notes.h"
#include "core/Pairing.h"

#include <algorithm>

namespace amarel {
namespace {

// Often enough to see the end of a replay at once; the sound never waits for it.
constexpr Milliseconds replayPollInterval{100};

} // namespace

Replay::Replay(Services services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_audio(services.audio)
    , m_notes(services.notes)
    , m_pairing(services.pairing) {
    m_talkTimer = m_clock.createTimer();
    m_talkTimer->setSingleShot(true);
    m_talkTimer->setCallback([this] { talkOver(); });
    m_playbackPoll = m_clock.createTimer();
    m_playbackPoll->setCallback([this] { followPlayback(); });
    // The partner takes a walkie turn: its state comes before its first frame.
    connect(&m_pairing, &Pairing::partnerTalkingChanged, this, [this] {
        if (m_pairing.partnerTalking())
            stopReplay();
        emit changed();
    });
}

Replay::~Replay() = default;

bool Replay::canReplay() const {
    return !m_talkOpen && !m_pairing.partnerTalking() && !m_audio.heard().isEmpty();
}

double Replay::length() const {
    return double(m_audio.heard().size()) / double(ReplayRing::sampleRate);
}

bool Replay::canKeep() const {
    const ReplayRing& heard = m_audio.heard();
    return canReplay() && heard.written() > std::max(m_talkFrom, heard.oldest()) &&
           m_keptUpTo != heard.written();
}

qint64 Replay::agoSeconds() const {
    if (!m_ended.isValid())
        return 0;
    return std::max<qint64>(0, m_ended.secsTo(m_clock.now()));
}

void Replay::hear(const QByteArray& frame) {
    stopReplay();
    const QDateTime now = m_clock.now();
    if (!m_talkOpen) {
        // Talk from long ago is not what the partner "just said".
        if (m_ended.isValid() && m_ended.msecsTo(now) > window.count())
            m_audio.forgetHeard();
        m_talkOpen = true;
        m_talkFrom = m_audio.heard().written();
        m_began = now;
        emit changed();
    }
    m_audio.receive(frame);
    m_ended = now;
    m_talkTimer->start(talkPause);
}

void Replay::talkOver() {
    m_talkOpen = false;
    emit changed();
}

void Replay::replay() {
    if (m_replaying || !canReplay())
        return;
    const ReplayRing& heard = m_audio.heard();
    // One tracked sound at a time: a voice note playing from the notes screen stops.
    m_notes.stopNote();
    if (!m_audio.playTrackedSamples(heard.copy(heard.oldest(), heard.written()), m_notes.speed())) {
        //% "What was said cannot be played now"
        toast(localized(QT_TRID_NOOP("toast.cantReplay")));
        return;
    }
    m_replayTag = m_audio.trackedTag();
    setReplaying(true);
    m_playbackPoll->start(replayPollInterval);
}

void Replay::stopReplay() {
    if (!m_replaying)
        return;
    // Only our own sound: a note started since has replaced it.
    if (m_audio.trackedTag() == m_replayTag)
        m_audio.stopTrackedNote();
    setReplaying(false);
}

void Replay::toggleReplay() {
    if (m_replaying)
        stopReplay();
    else
        replay();
}

void Replay::followPlayback() {
    if (m_audio.trackedTag() != m_replayTag || !m_audio.trackedNotePlaying())
        setReplaying(false);
}

void Replay::setReplaying(bool replaying) {
    if (!replaying)
        m_playbackPoll->stop();
    if (std::exchange(m_replaying, replaying) != replaying)
        emit changed();
}

bool Replay::keepAsNote() {
    //% "There is no talk to keep"
    const QString nothing = localized(QT_TRID_NOOP("toast.nothingToKeep"));
    if (!canKeep()) {
        toast(nothing);
        return false;
    }
    const ReplayRing& heard = m_audio.heard();
    const qint64 to = heard.written();
    const qint64 limit = qint64(keepSeconds) * ReplayRing::sampleRate;
    const qint64 from = std::max({m_talkFrom, heard.oldest(), to - limit});
    const auto encoded = m_audio.encodeNote(heard.copy(from, to));
    if (!encoded) {
        toast(nothing);
        return false;
    }
    // A note is at most 30 s: the last packet's filling may not make it longer.
    const double seconds = std::min(encoded->seconds, double(keepSeconds));
    // The note is dated when its part of the talk began.
    const QDateTime began = m_began.addMSecs((from - m_talkFrom) * 1000 / ReplayRing::sampleRate);
    // Shown even when the file could not be written; the notes tell that themselves.
    const bool saved = m_notes.keepHeard(encoded->data, seconds, began);
    m_keptUpTo = to;
    emit changed();
    if (!saved)
        return false;
    //% "Kept as a voice note"
    toast(localized(QT_TRID_NOOP("toast.keptAsNote")));
    return true;
}

void Replay::clear() {
    stopReplay();
    m_talkTimer->stop();
    m_audio.forgetHeard();
    m_talkOpen = false;
    m_talkFrom = m_audio.heard().written();
    m_began = QDateTime();
    m_ended = QDateTime();
    m_keptUpTo = -1;
    emit changed();
}

void Replay::toast(const QString& text) {
    if (effects.toast)
        effects.toast(text);
}

} // namespace amarel

// Talk control: when the microphone is open, when own audio goes out live, and when a press
// records a voice note instead.
#include "core/AppModel.h"

#include "core/FreshId.h"
#include "core/Localized.h"
#include "platform/Clock.h"
#include "platform/RecordPermission.h"

#include <QPointer>

namespace amarel {
namespace {

constexpr Milliseconds noteLimit{30000};
constexpr double shortestNoteSeconds = 0.5;
// Packets per live frame: short frames keep walkie talk snappy, longer ones save overhead on
// the open line.
constexpr int walkiePacketsPerFrame = 3;
constexpr int togetherPacketsPerFrame = 5;

} // namespace

void AppModel::updateAudioProfile() {
    using Profile = AudioEngine::Profile;
    const bool micAllowed = m_paired && m_recordPermission.isGranted();
    Profile profile = Profile::off;
    if (micAllowed && m_isForeground) {
        profile = Profile::duplex;
    } else if (micAllowed) {
        if ((m_mode == AppMode::together && m_openMic) || m_locked)
            profile = Profile::duplex;
        else if (m_backgroundListening)
            profile = Profile::listen;
    } else if (m_paired && m_backgroundListening) {
        profile = Profile::listen;
    }
    m_audio.setProfile(profile);
    updateTransmit();
}

void AppModel::updateTransmit() {
    const bool wanted =
        m_mode == AppMode::walkie ? (m_pttDown && !m_recordingNote) || m_locked : m_openMic;
    const bool live =
        wanted && partnerReachable() && m_audio.profile() == AudioEngine::Profile::duplex;
    // The capture settings are handed over on every call, changed or not.
    m_audio.setTransmitting(live);
    const bool gate =
        m_mode == AppMode::together && m_smartSaving && m_desiredMicMode != MicMode::wideSpectrum;
    const bool gateChanged = m_audio.smartGate() != gate;
    m_audio.setSmartGate(gate);
    if (gateChanged)
        emit smartGateChanged();
    m_audio.setPacketsPerFrame(m_mode == AppMode::together ? togetherPacketsPerFrame
                                                           : walkiePacketsPerFrame);
    if (m_transmitting == live)
        return;
    m_transmitting = live;
    emit transmittingChanged();
    sendState();
    syncLive();
}

void AppModel::pttPress() {
    if (m_pttDown)
        return;
    if (m_locked) {
        // A press while latched only unlatches.
        toggleLock();
        return;
    }
    // A talk gesture that cannot reach a microphone says why instead of doing nothing.
    if (m_problems[size_t(Problem::audioFailed)]) {
        //% "No microphone available: the sound server is not running or has no input."
        showToast(localized(QT_TRID_NOOP("toast.noMicrophone")));
        return;
    }
    // A joined system channel begins through its own callback, which sets pttDown.
    if (m_ptt && m_ptt->requestBeginTransmitting())
        return;
    setPttDown(true);
    playHaptic(QStringLiteral("pttStart"));
    if (partnerReachable())
        chirp(true);
    else
        startNoteRecording();
    updateTransmit();
}

void AppModel::pttRelease() {
    // Whatever the state: the system may be transmitting without our knowing yet.
    if (m_ptt)
        m_ptt->stopTransmitting();
    if (!m_pttDown)
        return;
    setPttDown(false);
    playHaptic(QStringLiteral("pttEnd"));
    if (m_recordingNote)
        stopNoteRecording();
    else
        chirp(false);
    updateTransmit();
}

void AppModel::releaseTalk() {
    pttRelease();
}

void AppModel::toggleLock() {
    // Unlatching is always possible; latching needs someone to talk to.
    if (!partnerReachable() && !m_locked) {
        //% "Not connected"
        showToast(localized(QT_TRID_NOOP("toast.notConnected")));
        return;
    }
    setLocked(!m_locked);
    playHaptic(m_locked ? QStringLiteral("pttStart") : QStringLiteral("pttEnd"));
    chirp(m_locked);
    updateTransmit();
}

void AppModel::toggleOpenMic() {
    m_openMic = !m_openMic;
    emit openMicChanged();
    playHaptic(m_openMic ? QStringLiteral("pttStart") : QStringLiteral("pttEnd"));
    updateTransmit();
    sendState();
    syncLive();
}

void AppModel::modeDidChange() {
    if (m_mode == AppMode::together) {
        // Directly, without haptics or cues.
        setPttDown(false);
        setLocked(false);
        stopNoteRecording();
    }
    updateAudioProfile();
    sendState();
    syncLive();
}

void AppModel::startNoteRecording() {
    // Without the microphone there is nothing to record.
    if (m_audio.profile() != AudioEngine::Profile::duplex)
        return;
    setRecordingNote(true);
    m_audio.beginRecording();
    if (!m_noteTimer) {
        m_noteTimer = m_clock.createTimer();
        m_noteTimer->setSingleShot(true);
        QPointer<AppModel> self(this);
        m_noteTimer->setCallback([self] {
            if (self)
                self->stopNoteRecording();
        });
    }
    m_noteTimer->start(noteLimit);
}

void AppModel::stopNoteRecording() {
    if (!m_recordingNote)
        return;
    setRecordingNote(false);
    if (m_noteTimer)
        m_noteTimer->stop();
    const std::optional<AudioEngine::Recording> recording = m_audio.endRecording();
    if (!recording || recording->seconds < shortestNoteSeconds)
        return;
    // The codec byte is not needed: the voice bytes are one frame that names its codec.
    Note note;
    note.id = freshId();
    note.fromMe = true;
    note.ts = m_clock.now();
    note.status = Note::Status::sending;
    note.voice = recording->data;
    note.seconds = recording->seconds;
    addNote(note);
    // Unsent, it stays "sending" and goes out again with the pending notes.
    sendToPartner(noteMessage(note));
}

void AppModel::endAllTalk() {
    if (m_ptt)
        m_ptt->stopTransmitting();
    setPttDown(false);
    setLocked(false);
    if (m_openMic) {
        m_openMic = false;
        emit openMicChanged();
    }
    // A recording in progress is discarded, not sent.
    if (m_recordingNote) {
        setRecordingNote(false);
        if (m_noteTimer)
            m_noteTimer->stop();
        m_audio.endRecording();
    }
    updateTransmit();
}

void AppModel::setPttDown(bool down) {
    if (std::exchange(m_pttDown, down) != down)
        emit pttDownChanged();
}

void AppModel::setRecordingNote(bool recording) {
    if (std::exchange(m_recordingNote, recording) != recording)
        emit recordingNoteChanged();
}

} // namespace amarel

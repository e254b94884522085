// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// When the microphone is open, when own audio goes out live, and what the talk gestures do.
#include "core/Talk.h"

#include "audio/AudioEngine.h"
#include "core/Localized.h"
#include "core/Microphone.h"
#include "core/Pairing.h"
#include "core/Settings.h"
#include "device/Haptics.h"
#include "platform/Preferences.h"
#include "platform/RecordPermission.h"

#include <utility>

namespace amarel {
namespace {

const QString keyMode = QStringLiteral("mode");
// Packets per live frame: short frames keep walkie talk snappy, longer ones save overhead on
// the open line.
constexpr int walkiePacketsPerFrame = 3;
constexpr int togetherPacketsPerFrame = 5;

} // namespace

QString Talk::buttonLabel(bool recording, bool locked, bool live) {
    if (recording)
        //% "Recording a note…"
        return qtTrId("walkie.recording");
    if (locked)
        //% "Tap to unlock"
        return qtTrId("walkie.lockedTap");
    if (live)
        //% "Talking…"
        return qtTrId("walkie.talking");
    //% "Hold to talk"
    return qtTrId("walkie.hold");
}

Talk::ButtonLook Talk::buttonLook(bool recording, bool live) {
    if (recording)
        return ButtonLook::Recording;
    return live ? ButtonLook::Live : ButtonLook::Resting;
}

bool Talk::foreground() const {
    return !effects.foreground || effects.foreground();
}

void Talk::stateChanged() {
    if (effects.stateChanged)
        effects.stateChanged();
}

void Talk::play(const QString& pattern) {
    // Any other word than the seven patterns plays nothing.
    if (const auto p = Haptics::patternFromRawValue(pattern))
        m_haptics.play(*p);
}

bool Talk::smartGate() const {
    return m_audio.smartGate();
}

void Talk::setMode(AppMode mode) {
    m_prefs.setString(keyMode, rawValue(mode));
    if (std::exchange(m_mode, mode) != mode)
        emit modeChanged();
    if (m_mode == AppMode::Together) {
        // Directly, without haptics or cues.
        setPttDown(false);
        setLocked(false);
        stopNoteRecording();
    }
    updateAudioProfile();
    updateButtonLive();
    stateChanged();
}

void Talk::updateAudioProfile() {
    using Profile = AudioEngine::Profile;
    const bool paired = m_pairing.paired();
    const bool micAllowed = paired && m_recordPermission.isGranted();
    const bool backgroundListening = m_settings.backgroundListening();
    Profile profile = Profile::off;
    if (micAllowed && foreground()) {
        profile = Profile::duplex;
    } else if (micAllowed) {
        if ((m_mode == AppMode::Together && m_openMic) || m_locked)
            profile = Profile::duplex;
        else if (backgroundListening)
            profile = Profile::listen;
    } else if (paired && backgroundListening) {
        profile = Profile::listen;
    }
    m_audio.setProfile(profile);
    updateTransmit();
}

void Talk::updateTransmit() {
    const bool wanted =
        m_mode == AppMode::Walkie ? (m_pttDown && !m_recordingNote) || m_locked : m_openMic;
    const bool live =
        wanted && m_pairing.partnerReachable() && m_audio.profile() == AudioEngine::Profile::duplex;
    // The capture settings are handed over on every call, changed or not.
    m_audio.setTransmitting(live);
    const bool gate = m_mode == AppMode::Together && m_settings.smartSaving() &&
                      m_microphone.desiredMode() != MicMode::WideSpectrum;
    const bool gateChanged = m_audio.smartGate() != gate;
    m_audio.setSmartGate(gate);
    if (gateChanged)
        emit smartGateChanged();
    m_audio.setPacketsPerFrame(m_mode == AppMode::Together ? togetherPacketsPerFrame
                                                           : walkiePacketsPerFrame);
    if (m_transmitting == live)
        return;
    m_transmitting = live;
    emit transmittingChanged();
    updateButtonLive();
    stateChanged();
}

void Talk::updateButtonLive() {
    // Together mode has no talk button; its open line is not the walkie's live talk.
    const bool live = m_transmitting && m_mode == AppMode::Walkie;
    if (std::exchange(m_buttonLive, live) != live)
        emit buttonLiveChanged();
}

void Talk::pttPress() {
    if (m_pttDown)
        return;
    if (m_locked) {
        // A press while latched only unlatches.
        toggleLock();
        return;
    }
    // A talk gesture that cannot reach a microphone says why instead of doing nothing.
    if (effects.audioFailed && effects.audioFailed()) {
        //% "No microphone available: the sound server is not running or has no input."
        effects.toast(localized(QT_TRID_NOOP("toast.noMicrophone")));
        return;
    }
    // A joined system channel begins through its own callback, which sets pttDown.
    if (m_ptt && m_ptt->requestBeginTransmitting())
        return;
    setPttDown(true);
    play(QStringLiteral("pttStart"));
    if (m_pairing.partnerReachable())
        m_audio.chirp(true);
    else
        startNoteRecording();
    updateTransmit();
}

void Talk::pttRelease() {
    // Whatever the state: the system may be transmitting without our knowing yet.
    if (m_ptt)
        m_ptt->stopTransmitting();
    if (!m_pttDown)
        return;
    setPttDown(false);
    play(QStringLiteral("pttEnd"));
    if (m_recordingNote)
        stopNoteRecording();
    else
        m_audio.chirp(false);
    updateTransmit();
}

void Talk::releaseHeld() {
    if (m_pttDown)
        pttRelease();
}

void Talk::toggleLock() {
    // Unlatching is always possible; latching needs someone to talk to.
    if (!m_pairing.partnerReachable() && !m_locked) {
        //% "Not connected"
        effects.toast(localized(QT_TRID_NOOP("toast.notConnected")));
        return;
    }
    setLocked(!m_locked);
    play(m_locked ? QStringLiteral("pttStart") : QStringLiteral("pttEnd"));
    m_audio.chirp(m_locked);
    updateTransmit();
}

void Talk::toggleOpenMic() {
    m_openMic = !m_openMic;
    emit openMicChanged();
    play(m_openMic ? QStringLiteral("pttStart") : QStringLiteral("pttEnd"));
    updateTransmit();
    stateChanged();
}

void Talk::endAll() {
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

void Talk::partnerLeft() {
    releaseHeld();
    setLocked(false);
    updateTransmit();
}

void Talk::partnerTurn(bool talking) {
    if (talking) {
        play(QStringLiteral("partnerStart"));
    } else {
        m_audio.flush();
    }
    if (m_settings.speakerOn())
        m_audio.chirp(talking);
}

void Talk::setPttDown(bool down) {
    if (std::exchange(m_pttDown, down) != down)
        emit pttDownChanged();
}

void Talk::setLocked(bool locked) {
    if (std::exchange(m_locked, locked) != locked)
        emit lockedChanged();
}

void Talk::setRecordingNote(bool recording) {
    if (std::exchange(m_recordingNote, recording) != recording)
        emit recordingNoteChanged();
}

void Talk::setMyLevel(float level) {
    if (std::exchange(m_myLevel, level) != level)
        emit myLevelChanged();
}

void Talk::setPartnerLevel(float level) {
    if (std::exchange(m_partnerLevel, level) != level)
        emit partnerLevelChanged();
}

} // namespace amarel

// The model's calls into components and operations of later stages (audio engine, haptics,
// live activities, push-to-talk, install expiry, notes, talk control, microphone modes).
// Each call has exactly one place here; the stage that builds the component fills it in.
#include "core/AppModel.h"

#include "platform/Clock.h"

namespace amarel {

// Pending (audio engine): make the engine the model's, and its callbacks: onFrame ->
// relay.sendAudio, onLocalLevel -> myLevel, onRemoteLevel -> partnerLevel, onStateChange ->
// refreshMicMode(), each moved to the main thread and holding the model weakly.
void AppModel::wireAudioEngine() {}

// Pending (audio engine): micMode = desiredMicMode, rawWithHeadphones, bitRate.
void AppModel::applyAudioSettings() {}

// Pending (audio engine): setProfile(off).
void AppModel::silenceAudio() {}

// Pending (live activities): LiveActivityController::endAll().
void AppModel::endLiveActivities() {}

// Pending (push-to-talk): when `ptt` exists, its partnerName = partner.name.
void AppModel::renamePushToTalkPartner() {}

// Pending (install expiry): SigningInfo::expirationDate().
std::optional<QDateTime> AppModel::installExpiry() const {
    return std::nullopt;
}

void AppModel::modeDidChange() {
    if (m_mode == AppMode::together) {
        // Directly, without haptics or cues.
        if (std::exchange(m_pttDown, false))
            emit pttDownChanged();
        setLocked(false);
        // Pending (talk control): stopNoteRecording().
    }
    updateAudioProfile();
    sendState();
    syncLive();
}

// Pending (talk control): decide live streaming and set the engine's capture settings.
void AppModel::updateTransmit() {}

// Pending (talk control): choose the audio engine profile, then updateTransmit().
void AppModel::updateAudioProfile() {}

// Pending (live activity sync): LiveActivityController::sync(partnerName:state:canStart:).
void AppModel::syncLive() {}

// Pending (screen dimming): idle inhibition and brightness.
void AppModel::blackScreenDidChange() {}

// Pending (talk control): pttRelease().
void AppModel::releaseTalk() {}

// Pending (audio engine): AudioEngine::flush().
void AppModel::flushPlayback() {}

// Pending (haptics): Haptics::play(pattern).
void AppModel::playHaptic(const QString&) {}

// Pending (audio engine): AudioEngine::chirp(up).
void AppModel::chirp(bool) {}

// Pending (audio engine): AudioEngine::receive(frame).
void AppModel::receiveFrame(const QByteArray&) {}

// Pending (install expiry): SigningInfo::scheduleReminders().
void AppModel::scheduleExpiryReminders() {}

// Pending (push-to-talk): create PushToTalkBridge(code), its callbacks, start(), pttStatus.
void AppModel::startPushToTalk() {}

// Pending (microphone modes): the repeating 1.5 s poll into refreshMicMode().
void AppModel::startMicPoll() {}

// Pending (microphone modes): read the system mode into activeMicMode.
void AppModel::refreshMicMode() {}

// Pending (notes): re-send own notes still "sending".
void AppModel::flushPending() {}

// Pending (notes, nudges and touches): "note", "voice", "nudge", "touch", "ack", "stored".
// Any other type is ignored.
void AppModel::dispatchToLaterStage(const Msg&) {}

// Pending (nudges): sendNudge(heartbeat).
void AppModel::heartbeatIntent() {}

} // namespace amarel

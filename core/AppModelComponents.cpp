// The model's calls into its components (audio engine, haptics, live activities,
// push-to-talk, install expiry): each call has exactly one place here.
#include "core/AppModel.h"

#include "core/Localized.h"
#include "platform/Clock.h"

#include <QPointer>

namespace amarel {

// Every value moves to the main thread's queue before it touches the model (the engine
// already calls on the main thread), and a model that is gone by then is skipped.
void AppModel::wireAudioEngine() {
    // Each queued lambda holds this guard, so a call that runs after the model is destroyed finds
    // it null and does nothing.
    QPointer<AppModel> self(this);
    // The frame is moved into the queued call, which seals it through sendFrameToPartner; a frame
    // the end-to-end layer returns empty is not sent.
    m_audio.onFrame = [self](QByteArray frame) {
        QMetaObject::invokeMethod(
            self,
            [self, frame = std::move(frame)] {
                if (self)
                    self->sendFrameToPartner(frame);
            },
            Qt::QueuedConnection);
    };
    m_audio.onLocalLevel = [self](float level) {
        QMetaObject::invokeMethod(
            self,
            [self, level] {
                // std::exchange stores the new level and returns the old one, so the signal fires
                // only on a change: two reports of 0.3 in a row emit once.
                if (self && std::exchange(self->m_myLevel, level) != level)
                    emit self->myLevelChanged();
            },
            Qt::QueuedConnection);
    };
    m_audio.onRemoteLevel = [self](float level) {
        QMetaObject::invokeMethod(
            self,
            [self, level] {
                if (self && std::exchange(self->m_partnerLevel, level) != level)
                    emit self->partnerLevelChanged();
            },
            Qt::QueuedConnection);
    };
    // An engine state change can switch the profile to or from duplex, which decides whether
    // refreshMicMode reads the active or the preferred platform mode.
    m_audio.onStateChange = [self] {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->refreshMicMode();
            },
            Qt::QueuedConnection);
    };
}

// Pushes the wished mode, the headphone raw flag and the bit rate to the engine together.
void AppModel::applyAudioSettings() {
    m_audio.setMicMode(m_desiredMicMode);
    m_audio.setRawWithHeadphones(m_rawWithHeadphones);
    m_audio.setBitRate(m_bitRate);
}

void AppModel::silenceAudio() {
    m_audio.setProfile(AudioEngine::Profile::off);
}

void AppModel::endLiveActivities() {
    m_live.endAll();
}

void AppModel::renamePushToTalkPartner() {
    if (m_ptt)
        m_ptt->setPartnerName(m_partner.name);
}

// Empty when no signing info exists, which the constructor builds only when notifications are
// available.
std::optional<QDateTime> AppModel::installExpiry() const {
    return m_signing ? m_signing->expirationDate() : std::nullopt;
}

void AppModel::flushPlayback() {
    m_audio.flush();
}

// Any other word than the seven patterns plays nothing.
void AppModel::playHaptic(const QString& pattern) {
    // An unknown word gives an empty optional and skips play.
    if (const auto p = Haptics::patternFromRawValue(pattern))
        m_haptics.play(*p);
}

void AppModel::touchHaptic(float intensity, float sharpness) {
    m_haptics.touch(intensity, sharpness);
}

bool AppModel::playVoiceNote(const QByteArray& voice) {
    return m_audio.playNote(voice);
}

void AppModel::chirp(bool up) {
    m_audio.chirp(up);
}

void AppModel::receiveFrame(const QByteArray& frame) {
    m_audio.receive(frame);
}

void AppModel::scheduleExpiryReminders() {
    if (m_signing)
        m_signing->scheduleReminders();
}

void AppModel::startPushToTalk() {
    // A test-supplied portal factory wins; otherwise the platform default portal is built.
    auto bridge = std::make_unique<PushToTalkBridge>(
        m_code, m_pushToTalkPortal ? m_pushToTalkPortal() : PushToTalkPortal::createDefault(),
        m_bundle);
    //% "Partner"
    bridge->setPartnerName(m_partner.name.isEmpty() ? localized(QT_TRID_NOOP("partner.default"))
                                                    : m_partner.name);
    QPointer<AppModel> self(this);
    bridge->onStatus = [self](const PushToTalkBridge::Status& status) {
        if (self)
            self->setPttStatus(status);
    };
    bridge->onToken = [self](const QByteArray& token) {
        if (!self)
            return;
        Msg msg(MsgType::pttToken);
        // The token travels as lowercase hex text: bytes 0x0a 0xff become "0aff".
        msg.text = QString::fromLatin1(token.toHex());
        self->sendToPartner(msg);
    };
    // The system's own transmissions: no haptics, no cues, never a voice note.
    bridge->onBeginTransmitting = [self] {
        if (!self)
            return;
        // The flag is set before updateTransmit so the transmit decision sees the new press state.
        self->setPttDown(true);
        self->updateTransmit();
    };
    bridge->onEndTransmitting = [self] {
        if (!self)
            return;
        self->setPttDown(false);
        self->updateTransmit();
    };
    bridge->start();
    // Assigning here destroys any previous bridge, so repeated starts never leave two bridges
    // running.
    m_ptt = std::move(bridge);
    // Reads the status once after start, since the callback reports only later changes.
    setPttStatus(m_ptt->status());
}

void AppModel::setPttStatus(const PushToTalkBridge::Status& status) {
    // Emits only when the new status differs from the stored one.
    if (std::exchange(m_pttStatus, status) != status)
        emit pttStatusChanged();
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Talk beyond the button: a press with nobody to hear records a voice note, and the system
// push-to-talk channel talks like the button.
#include "core/Talk.h"

#include "audio/AudioEngine.h"
#include "core/Encryption.h"
#include "core/Localized.h"
#include "core/Pairing.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"

#include <QPointer>

namespace amarel {
namespace {

constexpr Milliseconds noteLimit{30000};
constexpr double shortestNoteSeconds = 0.5;

} // namespace

Talk::Talk(Services services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_prefs(services.prefs)
    , m_bundle(services.bundle)
    , m_audio(services.audio)
    , m_haptics(services.haptics)
    , m_recordPermission(services.recordPermission)
    , m_pushToTalkPortal(std::move(services.pushToTalkPortal))
    , m_pairing(services.pairing)
    , m_settings(services.settings)
    , m_microphone(services.microphone)
    , m_encryption(services.encryption) {
    m_mode = appModeFromRaw(m_prefs.string(QStringLiteral("mode")).value_or(QString()));
}

Talk::~Talk() = default;

void Talk::startNoteRecording() {
    // Without the microphone there is nothing to record.
    if (m_audio.profile() != AudioEngine::Profile::duplex)
        return;
    setRecordingNote(true);
    m_audio.beginRecording();
    if (!m_noteTimer) {
        m_noteTimer = m_clock.createTimer();
        m_noteTimer->setSingleShot(true);
        QPointer<Talk> self(this);
        m_noteTimer->setCallback([self] {
            if (self)
                self->stopNoteRecording();
        });
    }
    m_noteTimer->start(noteLimit);
}

void Talk::stopNoteRecording() {
    if (!m_recordingNote)
        return;
    setRecordingNote(false);
    if (m_noteTimer)
        m_noteTimer->stop();
    const std::optional<AudioEngine::Recording> recording = m_audio.endRecording();
    if (!recording || recording->seconds < shortestNoteSeconds)
        return;
    // The codec byte is not needed: the voice bytes are one frame that names its codec.
    if (effects.noteRecorded)
        effects.noteRecorded(recording->data, recording->seconds);
}

void Talk::startPushToTalk() {
    auto bridge = std::make_unique<PushToTalkBridge>(
        m_pairing.code(),
        m_pushToTalkPortal ? m_pushToTalkPortal() : PushToTalkPortal::createDefault(), m_bundle);
    bridge->setPartnerName(m_pairing.partnerDisplayName());
    QPointer<Talk> self(this);
    bridge->onStatus = [self](const PushToTalkBridge::Status& status) {
        if (self)
            self->setPttStatus(status);
    };
    bridge->onToken = [self](const QByteArray& token) {
        if (!self)
            return;
        Msg msg(MsgType::pttToken);
        msg.text = QString::fromLatin1(token.toHex());
        self->m_encryption.send(msg);
    };
    // The system's own transmissions: no haptics, no cues, never a voice note.
    bridge->onBeginTransmitting = [self] {
        if (!self)
            return;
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
    m_ptt = std::move(bridge);
    setPttStatus(m_ptt->status());
}

void Talk::renamePushToTalkPartner() {
    if (m_ptt)
        m_ptt->setPartnerName(m_pairing.partner().name);
}

void Talk::setPttStatus(const PushToTalkBridge::Status& status) {
    if (std::exchange(m_pttStatus, status) != status)
        emit pttStatusChanged();
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the relay delivers goes to the concern it is for; what the partner sees of us is made
// from all of them.
#include "core/AppModel.h"

#include "platform/Battery.h"

#include <cmath>

namespace amarel {

void AppModel::relayConnectionChanged(bool connected) {
    m_pairing.connectionChanged(connected);
}

void AppModel::relayReplaced() {
    m_pairing.replaced();
}

void AppModel::relayFailed(const RelayFailure& failure) {
    m_pairing.failed(failure);
}

void AppModel::relayReceivedAudio(const QByteArray& frame) {
    // Opened first, so that a frame that does not open is counted even while muted.
    const std::optional<QByteArray> clear = m_encryption.receiveFrame(frame);
    if (!clear)
        return;
    // Muting the partner stops playback here; the relay still sends the frames. Only what is
    // played is kept to be heard again: muting is choosing not to take the partner's sound,
    // and what was sealed never reaches the ring, only what it opened to.
    if (m_settings.speakerOn()) {
        if (!m_notes.playing().isEmpty())
            m_notes.stopNote();
        m_replay.hear(*clear);
    } else
        m_replay.liveNotHeard();
}

void AppModel::relayReceived(const Msg& wire) {
    const std::optional<Msg> opened = m_encryption.receive(wire);
    if (!opened)
        return;
    const Msg& msg = *opened;
    switch (msg.type()) {
    case MsgType::welcome:
        m_pairing.receiveWelcome(msg);
        break;
    case MsgType::presence:
        m_pairing.receivePresence(msg);
        break;
    case MsgType::hello:
        m_pairing.receiveHello(msg);
        break;
    case MsgType::state:
        m_pairing.receiveState(msg);
        break;
    case MsgType::bye:
        m_pairing.receiveBye(msg);
        break;
    case MsgType::note:
        m_notes.receiveNote(msg);
        break;
    case MsgType::voice:
        m_notes.receiveVoice(msg);
        break;
    case MsgType::ack:
        m_notes.receiveAck(msg);
        break;
    case MsgType::stored:
        m_notes.receiveStored(msg);
        break;
    case MsgType::nudge:
        m_touches.receiveNudge(msg);
        break;
    case MsgType::touch:
        m_touches.receiveTouch(msg);
        break;
    default:
        // Any other type is ignored.
        break;
    }
}

Msg AppModel::stateMessage() const {
    Msg state(MsgType::state);
    state.mic = m_talk.transmitting();
    state.open = m_talk.mode() == AppMode::Together ? m_talk.openMic() : false;
    state.mode = rawValue(m_talk.mode());
    state.spk = m_settings.speakerOn();
    const double level = m_battery.level();
    // Halves away from zero: 0.125 is sent as 13.
    if (level >= 0)
        state.battery = std::llround(level * 100.0);
    const Battery::State batteryState = m_battery.state();
    state.charging =
        batteryState == Battery::State::charging || batteryState == Battery::State::full;
    state.micMode = rawValue(m_microphone.effectiveMode());
    if (m_signing)
        if (const std::optional<QDateTime> expiry = m_signing->expirationDate())
            state.exp = double(expiry->toMSecsSinceEpoch()) / 1000.0;
    return state;
}

void AppModel::sendState() {
    if (m_pairing.link() == LinkState::Offline)
        return;
    // Handed to the client even while it is not connected; it then sends nothing.
    m_encryption.send(stateMessage());
}

} // namespace amarel

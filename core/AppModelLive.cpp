// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The live activity kept in step with the model, and the black power-saving screen.
#include "core/AppModel.h"

#include "platform/Screen.h"

namespace amarel {

void AppModel::syncLive() {
    if (!m_pairing.paired())
        return;
    const PartnerInfo& partner = m_pairing.partner();
    LiveActivityController::ContentState state;
    state.partnerOnline = m_pairing.partnerReachable();
    state.partnerTalking = m_pairing.partnerTalking();
    state.meTalking = m_talk.transmitting();
    state.together = m_talk.mode() == AppMode::Together;
    state.speakerOn = m_settings.speakerOn();
    state.myMicMode = rawValue(m_microphone.effectiveMode());
    state.partnerMicMode = partner.micMode ? rawValue(*partner.micMode) : QString();
    state.partnerBattery = partner.battery.value_or(-1);
    // The controller alone decides whether anything changed; an activity is started only
    // from the foreground, with the partner there.
    m_live.sync(m_pairing.partnerDisplayName(), state,
                m_isForeground && m_pairing.link() == LinkState::Connected);
}

void AppModel::setBlackScreen(bool on) {
    if (std::exchange(m_blackScreen, on) != on)
        emit blackScreenChanged();
    applyBlackScreen();
}

void AppModel::applyBlackScreen() {
    // The phone must not lock itself while the black screen keeps the line open.
    m_screen.setIdleTimerDisabled(m_blackScreen);
    if (m_blackScreen) {
        // Saved only when the black screen comes on: a repeated set would otherwise save the
        // zero it set itself and leave the display dark afterwards.
        if (!m_screenDimmed) {
            m_savedBrightness = m_screen.brightness();
            m_screenDimmed = true;
        }
        m_screen.setBrightness(0.0);
        return;
    }
    // Also when the black screen was never on: the last saved value, 0.5 before any.
    m_screenDimmed = false;
    m_screen.setBrightness(m_savedBrightness);
}

} // namespace amarel

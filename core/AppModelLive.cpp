// The live activity kept in step with the model, and the black power-saving screen.
#include "core/AppModel.h"

#include "platform/Screen.h"

namespace amarel {

void AppModel::syncLive() {
    if (!m_paired)
        return;
    LiveActivityController::ContentState state;
    state.partnerOnline = partnerReachable();
    state.partnerTalking = m_partner.talking;
    state.meTalking = m_transmitting;
    state.together = m_mode == AppMode::together;
    state.speakerOn = m_speakerOn;
    state.myMicMode = rawValue(m_activeMicMode.value_or(m_desiredMicMode));
    state.partnerMicMode = m_partner.micMode ? rawValue(*m_partner.micMode) : QString();
    state.partnerBattery = m_partner.battery.value_or(-1);
    // The controller alone decides whether anything changed; an activity is started only
    // from the foreground, with the partner there.
    m_live.sync(partnerDisplayName(), state, m_isForeground && m_link == LinkState::connected);
}

void AppModel::blackScreenDidChange() {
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

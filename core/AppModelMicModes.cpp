// Microphone modes: the mode the user wants, the mode the system applies, and the invitation
// to switch the system's mode in its panel (the program cannot switch it itself).
#include "core/AppModel.h"

#include "core/Localized.h"
#include "platform/Clock.h"
#include "platform/MicModeService.h"
#include "platform/Preferences.h"

#include <QPointer>

namespace amarel {
namespace {

constexpr Milliseconds pollInterval{1500};
constexpr Milliseconds hintDelay{1000};
const QString keyMicMode = QStringLiteral("micMode");
const QString keyMicIntroShown = QStringLiteral("micIntroShown");

// The platform numbers its modes 0 standard, 1 wide spectrum, 2 voice isolation; anything
// unexpected counts as standard.
MicMode fromPlatform(int value) {
    switch (value) {
    case 1:
        return MicMode::wideSpectrum;
    case 2:
        return MicMode::voiceIsolation;
    default:
        return MicMode::standard;
    }
}

int toPlatform(MicMode mode) {
    switch (mode) {
    case MicMode::wideSpectrum:
        return 1;
    case MicMode::voiceIsolation:
        return 2;
    case MicMode::standard:
        return 0;
    }
    return 0;
}

QString title(MicMode mode) {
    switch (mode) {
    //% "Wide Spectrum"
    case MicMode::wideSpectrum:
        return localized(QT_TRID_NOOP("mic.wide"));
    //% "Voice Isolation"
    case MicMode::voiceIsolation:
        return localized(QT_TRID_NOOP("mic.voice"));
    //% "Standard"
    case MicMode::standard:
        return localized(QT_TRID_NOOP("mic.standard"));
    }
    return {};
}

} // namespace

bool AppModel::micModeMismatch() const {
    return m_activeMicMode && *m_activeMicMode != m_desiredMicMode;
}

void AppModel::startMicPoll() {
    if (!m_micPoll) {
        m_micPoll = m_clock.createTimer();
        m_micPoll->setSingleShot(false);
        QPointer<AppModel> self(this);
        m_micPoll->setCallback([self] {
            if (self)
                self->refreshMicMode();
        });
    }
    // Restarting replaces the running poll: one timer, never stacked.
    m_micPoll->stop();
    m_micPoll->start(pollInterval);
}

void AppModel::refreshMicMode() {
    // While the microphone is in use the active mode is what applies; otherwise the one
    // that will apply next.
    const bool duplex = m_audio.profile() == AudioEngine::Profile::duplex;
    const MicMode mode =
        fromPlatform(duplex ? m_micModes.activeMode() : m_micModes.preferredMode());

    // Once per installation, the first time the microphone is in use in the foreground.
    if (duplex && m_isForeground && !m_prefs.flag(keyMicIntroShown)) {
        m_prefs.setBoolean(keyMicIntroShown, true);
        if (fromPlatform(m_micModes.activeMode()) != m_desiredMicMode) {
            m_clock.singleShot(hintDelay, this, [this] {
                m_micModes.showPanel();
                // The wish as it is when the hint shows, not when it was planned.
                //% "Switch the microphone to %1 in the panel"
                showToast(localized(QT_TRID_NOOP("toast.pickMode"), title(m_desiredMicMode)));
            });
        }
    }

    if (m_activeMicMode == mode)
        return;
    const bool mismatch = micModeMismatch();
    m_activeMicMode = mode;
    emit activeMicModeChanged();
    if (mismatch != micModeMismatch())
        emit micModeMismatchChanged();
    sendState();
    syncLive();
}

void AppModel::selectMicMode(MicMode mode) {
    const bool mismatch = micModeMismatch();
    m_prefs.setString(keyMicMode, rawValue(mode));
    if (std::exchange(m_desiredMicMode, mode) != mode)
        emit desiredMicModeChanged();
    // Where the mode panel is the program's own, one choice sets both: nothing to ask.
    const bool applied = m_micModes.choose(toPlatform(mode));
    if (applied && m_activeMicMode != mode) {
        m_activeMicMode = mode;
        emit activeMicModeChanged();
    }
    if (mismatch != micModeMismatch())
        emit micModeMismatchChanged();
    // The engine's voice processing follows the wish.
    m_audio.setMicMode(mode);
    // So does the voice gate.
    updateTransmit();
    if (!applied && m_activeMicMode != mode) {
        m_micModes.showPanel();
        //% "Switch the microphone to %1 in the panel"
        showToast(localized(QT_TRID_NOOP("toast.pickMode"), title(mode)));
    }
    sendState();
    syncLive();
}

} // namespace amarel

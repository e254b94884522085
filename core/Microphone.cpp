// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Microphone.h"

#include "audio/AudioEngine.h"
#include "core/Localized.h"
#include "platform/Clock.h"
#include "platform/MicModeService.h"
#include "platform/Preferences.h"

#include <QPointer>
#include <utility>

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
        return MicMode::WideSpectrum;
    case 2:
        return MicMode::VoiceIsolation;
    default:
        return MicMode::Standard;
    }
}

int toPlatform(MicMode mode) {
    switch (mode) {
    case MicMode::WideSpectrum:
        return 1;
    case MicMode::VoiceIsolation:
        return 2;
    case MicMode::Standard:
        return 0;
    }
    return 0;
}

} // namespace

Microphone::Microphone(Clock& clock, Preferences& prefs, AudioEngine& audio,
                       MicModeService& service, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_prefs(prefs)
    , m_audio(audio)
    , m_service(service) {
    m_desired = micModeFromRaw(m_prefs.string(keyMicMode).value_or(QString()))
                    .value_or(MicMode::WideSpectrum);
    // The engine's voice processing follows the wish.
    m_audio.setMicMode(m_desired);
}

Microphone::~Microphone() = default;

void Microphone::startPoll() {
    if (!m_poll) {
        m_poll = m_clock.createTimer();
        m_poll->setSingleShot(false);
        QPointer<Microphone> self(this);
        m_poll->setCallback([self] {
            if (self)
                self->refresh();
        });
    }
    // Restarting replaces the running poll: one timer, never stacked.
    m_poll->stop();
    m_poll->start(pollInterval);
}

void Microphone::stopPoll() {
    if (m_poll)
        m_poll->stop();
}

void Microphone::toastPickMode(MicMode mode) {
    if (effects.toast)
        //% "Switch the microphone to %1 in the panel"
        effects.toast(localized(QT_TRID_NOOP("toast.pickMode"), MicModeList::title(mode)));
}

void Microphone::announce(MicMode effective, bool wasMismatch) {
    if (effective != effectiveMode())
        emit effectiveModeChanged();
    if (wasMismatch != mismatch())
        emit mismatchChanged();
}

void Microphone::refresh() {
    // While the microphone is in use the active mode is what applies; otherwise the one
    // that will apply next.
    const bool duplex = m_audio.profile() == AudioEngine::Profile::duplex;
    const MicMode mode = fromPlatform(duplex ? m_service.activeMode() : m_service.preferredMode());
    const bool foreground = !effects.foreground || effects.foreground();

    // Once per installation, the first time the microphone is in use in the foreground.
    if (duplex && foreground && !m_prefs.flag(keyMicIntroShown)) {
        m_prefs.setBoolean(keyMicIntroShown, true);
        if (fromPlatform(m_service.activeMode()) != m_desired) {
            m_clock.singleShot(hintDelay, this, [this] {
                m_service.showPanel();
                // The wish as it is when the hint shows, not when it was planned.
                toastPickMode(m_desired);
            });
        }
    }

    if (m_active == mode)
        return;
    const MicMode effective = effectiveMode();
    const bool wasMismatch = mismatch();
    m_active = mode;
    emit activeModeChanged();
    announce(effective, wasMismatch);
    if (effects.stateChanged)
        effects.stateChanged();
}

void Microphone::select(MicMode mode) {
    const MicMode effective = effectiveMode();
    const bool wasMismatch = mismatch();
    m_prefs.setString(keyMicMode, rawValue(mode));
    if (std::exchange(m_desired, mode) != mode)
        emit desiredModeChanged();
    // Where the mode panel is the program's own, one choice sets both: nothing to ask.
    const bool applied = m_service.choose(toPlatform(mode));
    if (applied && m_active != mode) {
        m_active = mode;
        emit activeModeChanged();
    }
    announce(effective, wasMismatch);
    // The engine's voice processing follows the wish.
    m_audio.setMicMode(mode);
    // So does the voice gate.
    if (effects.choiceApplied)
        effects.choiceApplied();
    if (!applied && m_active != mode) {
        m_service.showPanel();
        toastPickMode(mode);
    }
    if (effects.stateChanged)
        effects.stateChanged();
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/MicMode.h"
#include "core/MicModeList.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace amarel {

class AudioEngine;
class Clock;
class MicModeService;
class Preferences;
class Timer;

// The microphone modes: the one the person wants, the one the system applies (polled, since
// the system says nothing when it changes), and the invitation to switch the system's mode in
// its panel where the program cannot switch it itself.
class Microphone final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.microphone")
    Q_PROPERTY(amarel::MicModes::Value desiredMode READ desiredMode NOTIFY desiredModeChanged)
    // The system's mode, meaningful only while activeModeKnown.
    Q_PROPERTY(amarel::MicModes::Value activeMode READ activeModeOrWide NOTIFY activeModeChanged)
    Q_PROPERTY(bool activeModeKnown READ activeModeKnown NOTIFY activeModeChanged)
    // The mode that applies: the system's when known, the chosen one otherwise.
    Q_PROPERTY(amarel::MicModes::Value effectiveMode READ effectiveMode NOTIFY effectiveModeChanged)
    // The system's mode is known and differs from the chosen one.
    Q_PROPERTY(bool mismatch READ mismatch NOTIFY mismatchChanged)
    Q_PROPERTY(amarel::MicModeList* modes READ modes CONSTANT)

public:
    struct Effects {
        std::function<void(const QString&)> toast;
        // What the partner and the live activity see of us changed.
        std::function<void()> stateChanged;
        // The chosen mode changed what the engine's voice gate should do.
        std::function<void()> choiceApplied;
        std::function<bool()> foreground;
    };

    Microphone(Clock& clock, Preferences& prefs, AudioEngine& audio, MicModeService& service,
               QObject* parent = nullptr);
    ~Microphone() override;

    Effects effects;

    MicMode desiredMode() const { return m_desired; }
    std::optional<MicMode> activeMode() const { return m_active; }
    MicMode activeModeOrWide() const { return m_active.value_or(MicMode::WideSpectrum); }
    bool activeModeKnown() const { return m_active.has_value(); }
    MicMode effectiveMode() const { return m_active.value_or(m_desired); }
    bool mismatch() const { return m_active && *m_active != m_desired; }
    MicModeList* modes() { return &m_modes; }

    Q_INVOKABLE void select(amarel::MicModes::Value mode);
    // Asks the system what applies now; polled while the window is in front.
    void refresh();
    void startPoll();
    void stopPoll();

signals:
    void desiredModeChanged();
    void activeModeChanged();
    void effectiveModeChanged();
    void mismatchChanged();

private:
    // Emits what changed between two readings of the modes.
    void announce(MicMode effective, bool mismatch);
    void toastPickMode(MicMode mode);

    Clock& m_clock;
    Preferences& m_prefs;
    AudioEngine& m_audio;
    MicModeService& m_service;
    MicModeList m_modes;
    MicMode m_desired = MicMode::WideSpectrum;
    std::optional<MicMode> m_active;
    std::unique_ptr<Timer> m_poll;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/linux/RumbleHapticEngine.h"

#include <QString>

namespace amarel {

// A rumble motor with a strong (heavy, slow) and a weak (light, fast) part; single-motor
// vibra drivers use the strong magnitude.
class RumbleMotor {
public:
    virtual ~RumbleMotor() = default;
    virtual bool open() = 0;
    // Runs the motor at these magnitudes (0..65535) for `durationMs`, replacing what runs.
    virtual bool rumble(quint16 strong, quint16 weak, int durationMs) = 0;
    virtual bool stop() = 0;
};

// An FF_RUMBLE effect on a kernel input event device (a phone's vibra, a gamepad). One
// effect is uploaded again for each step.
class EvdevRumbleMotor final : public RumbleMotor {
public:
    // The first event device under `directory` that this user can open for writing and that
    // reports FF_RUMBLE; empty when there is none.
    static QString findDevice(const QString& directory = QStringLiteral("/dev/input"));

    explicit EvdevRumbleMotor(QString devicePath);
    ~EvdevRumbleMotor() override;
    bool open() override;
    bool rumble(quint16 strong, quint16 weak, int durationMs) override;
    bool stop() override;

private:
    bool writePlay(bool on);
    QString m_path;
    int m_fd = -1;
    int m_effectId = -1;
};

// Force feedback: the rendered steps are played one after another on the clock's timer.
// The magnitude drives the strong motor and magnitude × sharpness the weak one, so a device
// with two motors feels sharp events lighter and faster, and a phone's single vibra feels
// the magnitude.
class EvdevHapticEngine final : public RumbleHapticEngine {
public:
    explicit EvdevHapticEngine(std::unique_ptr<RumbleMotor> motor, Clock& clock = Clock::system());
    ~EvdevHapticEngine() override;

    bool supported() const override { return m_motor != nullptr; }
    bool create() override;
    bool start() override { return healthy(); }

protected:
    void output(const QList<RumbleStep>& steps) override;
    bool healthy() const override { return m_open && !m_failed; }

private:
    void playStep();
    void fail();

    std::unique_ptr<RumbleMotor> m_motor;
    bool m_open = false;
    bool m_failed = false;
    bool m_running = false;
    QList<RumbleStep> m_steps;
    qsizetype m_index = 0;
    std::unique_ptr<Timer> m_timer;
};

} // namespace amarel

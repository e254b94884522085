#pragma once

#include "platform/linux/RumbleHapticEngine.h"

#include <QString>

namespace amarel {

// Force feedback through the kernel's input layer: an FF_RUMBLE effect on an event device
// (a phone's vibra, a gamepad). One effect is re-uploaded per step on the clock's timer.
// The strong motor carries the magnitude; the weak (lighter, faster) motor of devices that
// have one adds the sharpness. Single-motor vibra drivers use the strong magnitude.
class EvdevHapticEngine final : public RumbleHapticEngine {
public:
    // The first event device under `directory` that this user can open for writing and that
    // reports FF_RUMBLE; empty when there is none.
    static QString findRumbleDevice(const QString& directory = QStringLiteral("/dev/input"));

    explicit EvdevHapticEngine(QString devicePath, Clock& clock = Clock::system());
    ~EvdevHapticEngine() override;

    bool supported() const override { return !m_path.isEmpty(); }
    bool create() override;
    bool start() override { return healthy(); }

protected:
    void output(const QList<RumbleStep>& steps) override;
    bool healthy() const override { return m_fd >= 0 && !m_failed; }

private:
    void playStep();
    bool writePlay(bool on);
    void fail(const char* what);

    QString m_path;
    int m_fd = -1;
    int m_effectId = -1;
    bool m_failed = false;
    QList<RumbleStep> m_steps;
    qsizetype m_index = 0;
    std::unique_ptr<Timer> m_timer;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/EvdevHapticEngine.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace amarel {

namespace {
// Drives a force-feedback rumble motor through the Linux evdev interface and plays patterns of
// steps on it. EvdevRumbleMotor owns one event-device descriptor and one uploaded FF_RUMBLE
// effect, whose id it reuses for each upload. EvdevHapticEngine walks a list of RumbleSteps: it
// uploads and starts the effect for each step with a magnitude, stops it for silent steps, and
// arms a single-shot timer for the step's duration before moving on. A motor failure calls fail(),
// which ends the pattern.
Q_LOGGING_CATEGORY(lcEvdev, "amarel.device")

constexpr size_t kBitsPerLong = sizeof(unsigned long) * 8;

// Fetches the device's force-feedback capability bits, one bit per effect type packed into
// unsigned longs, and tests the FF_RUMBLE bit; a failing ioctl counts as no rumble.
bool reportsRumble(int fd) {
    unsigned long bits[FF_MAX / kBitsPerLong + 1] = {};
    if (ioctl(fd, EVIOCGBIT(EV_FF, sizeof(bits)), bits) < 0)
        return false;
    return (bits[FF_RUMBLE / kBitsPerLong] >> (FF_RUMBLE % kBitsPerLong)) & 1UL;
}

// Maps 0..1 to the kernel's 16-bit magnitude and clamps values outside that range; 0.5 gives
// lround(32767.5) = 32768.
quint16 motorLevel(float fraction) {
    return quint16(std::lround(double(std::clamp(fraction, 0.0f, 1.0f)) * 0xFFFF));
}
} // namespace

QString EvdevRumbleMotor::findDevice(const QString& directory) {
    const QDir dir(directory);
    QStringList names = dir.entryList({QStringLiteral("event*")}, QDir::System | QDir::Files);
    // event2 before event10
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Compares the numbers after "event"; a name without a number counts as 0.
        return a.mid(5).toInt() < b.mid(5).toInt();
    });
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // Opened only for the capability check and closed right away; a device that cannot be
        // opened, for example for lack of permission, is skipped.
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        const bool rumble = reportsRumble(fd);
        ::close(fd);
        if (rumble)
            return dir.filePath(name);
    }
    return {};
}

EvdevRumbleMotor::EvdevRumbleMotor(QString devicePath)
    : m_path(std::move(devicePath)) {}

// The uploaded effect is stopped and removed while its descriptor is still open.
EvdevRumbleMotor::~EvdevRumbleMotor() {
    if (m_fd < 0)
        return;
    if (m_effectId >= 0) {
        writePlay(false);
        ioctl(m_fd, EVIOCRMFF, m_effectId);
    }
    ::close(m_fd);
}

bool EvdevRumbleMotor::open() {
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        qCInfo(lcEvdev) << "cannot open" << m_path << ":" << strerror(errno);
    return m_fd >= 0;
}

bool EvdevRumbleMotor::rumble(quint16 strong, quint16 weak, int durationMs) {
    ff_effect effect{};
    effect.type = FF_RUMBLE;
    // A negative id asks the kernel for a new effect, and the kernel writes its id back into
    // effect.id; passing the stored id replaces that same effect.
    effect.id = qint16(m_effectId);
    // replay.length is in milliseconds and 16 bits wide, so durations are clamped to 0..65535.
    effect.replay.length = quint16(std::clamp(durationMs, 0, 0xFFFF));
    effect.u.rumble.strong_magnitude = strong;
    effect.u.rumble.weak_magnitude = weak;
    if (ioctl(m_fd, EVIOCSFF, &effect) < 0) {
        qCInfo(lcEvdev) << "force feedback upload failed on" << m_path << ":" << strerror(errno);
        return false;
    }
    m_effectId = effect.id;
    return writePlay(true);
}

// Succeeds without writing anything when no effect was ever uploaded.
bool EvdevRumbleMotor::stop() {
    return m_effectId < 0 || writePlay(false);
}

// Starting or stopping is an EV_FF event whose code is the effect id and whose value is 1 or 0; a
// short write counts as failure.
bool EvdevRumbleMotor::writePlay(bool on) {
    input_event event{};
    event.type = EV_FF;
    event.code = quint16(m_effectId);
    event.value = on ? 1 : 0;
    if (::write(m_fd, &event, sizeof(event)) != ssize_t(sizeof(event))) {
        qCInfo(lcEvdev) << "force feedback play failed on" << m_path << ":" << strerror(errno);
        return false;
    }
    return true;
}

EvdevHapticEngine::EvdevHapticEngine(std::unique_ptr<RumbleMotor> motor, Clock& clock)
    : RumbleHapticEngine(clock)
    , m_motor(std::move(motor))
    , m_timer(clock.createTimer()) {
    m_timer->setSingleShot(true);
    // Each expiry moves on to the next step.
    m_timer->setCallback([this] {
        ++m_index;
        playStep();
    });
}

EvdevHapticEngine::~EvdevHapticEngine() {
    m_timer->stop();
}

bool EvdevHapticEngine::create() {
    m_open = m_motor && m_motor->open();
    return m_open;
}

// A new pattern replaces the one playing: the pending timer is cancelled and playback restarts at
// the first step, which rumbles or stops the motor as it requires.
void EvdevHapticEngine::output(const QList<RumbleStep>& steps) {
    m_timer->stop();
    m_steps = steps;
    m_index = 0;
    playStep();
}

void EvdevHapticEngine::playStep() {
    if (!healthy())
        return;
    // Past the last step the motor is stopped once if it was running; an empty list does only
    // this.
    if (m_index >= m_steps.size()) {
        if (m_running && !m_motor->stop())
            fail();
        m_running = false;
        return;
    }
    const RumbleStep& step = m_steps[m_index];
    // The strong motor follows magnitude and the weak one magnitude times sharpness; 0.8 and 0.5
    // give 52428 and 26214.
    if (step.magnitude > 0) {
        if (!m_motor->rumble(motorLevel(step.magnitude),
                             motorLevel(step.magnitude * step.sharpness), step.durationMs)) {
            fail();
            return;
        }
        m_running = true;
    } else if (m_running) {
        if (!m_motor->stop()) {
            fail();
            return;
        }
        m_running = false;
    }
    m_timer->start(Milliseconds(step.durationMs));
}

void EvdevHapticEngine::fail() {
    // Until the engine is made again, patterns fall back and live touches end.
    m_failed = true;
    m_running = false;
    // Cancelling the timer ends the pattern at the failed step.
    m_timer->stop();
}

} // namespace amarel

#include "platform/linux/EvdevHapticEngine.h"

#include <QDir>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace amarel {

namespace {
Q_LOGGING_CATEGORY(lcEvdev, "amarel.device")

constexpr size_t kBitsPerLong = sizeof(unsigned long) * 8;

bool reportsRumble(int fd) {
    unsigned long bits[FF_MAX / kBitsPerLong + 1] = {};
    if (ioctl(fd, EVIOCGBIT(EV_FF, sizeof(bits)), bits) < 0)
        return false;
    return (bits[FF_RUMBLE / kBitsPerLong] >> (FF_RUMBLE % kBitsPerLong)) & 1UL;
}

quint16 motorLevel(float fraction) {
    return quint16(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 0xFFFF));
}
} // namespace

QString EvdevHapticEngine::findRumbleDevice(const QString& directory) {
    const QDir dir(directory);
    QStringList names = dir.entryList({QStringLiteral("event*")}, QDir::System | QDir::Files);
    // event2 before event10
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.mid(5).toInt() < b.mid(5).toInt();
    });
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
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

EvdevHapticEngine::EvdevHapticEngine(QString devicePath, Clock& clock)
    : RumbleHapticEngine(clock)
    , m_path(std::move(devicePath))
    , m_timer(clock.createTimer()) {
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] {
        ++m_index;
        playStep();
    });
}

EvdevHapticEngine::~EvdevHapticEngine() {
    m_timer->stop();
    if (m_fd >= 0) {
        if (m_effectId >= 0) {
            writePlay(false);
            ioctl(m_fd, EVIOCRMFF, m_effectId);
        }
        ::close(m_fd);
    }
}

bool EvdevHapticEngine::create() {
    if (m_path.isEmpty())
        return false;
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        qCInfo(lcEvdev) << "cannot open" << m_path << ":" << strerror(errno);
    return m_fd >= 0;
}

void EvdevHapticEngine::output(const QList<RumbleStep>& steps) {
    m_timer->stop();
    m_steps = steps;
    m_index = 0;
    playStep();
}

void EvdevHapticEngine::playStep() {
    if (!healthy())
        return;
    if (m_index >= m_steps.size()) {
        if (m_effectId >= 0)
            writePlay(false);
        return;
    }
    const RumbleStep& step = m_steps[m_index];
    if (step.magnitude > 0) {
        ff_effect effect{};
        effect.type = FF_RUMBLE;
        effect.id = qint16(m_effectId);
        effect.replay.length = quint16(std::min(step.durationMs, 0xFFFF));
        effect.u.rumble.strong_magnitude = motorLevel(step.magnitude);
        effect.u.rumble.weak_magnitude = motorLevel(step.magnitude * step.sharpness);
        if (ioctl(m_fd, EVIOCSFF, &effect) < 0) {
            fail("upload");
            return;
        }
        m_effectId = effect.id;
        if (!writePlay(true))
            return;
    } else if (m_effectId >= 0 && !writePlay(false)) {
        return;
    }
    m_timer->start(Milliseconds(step.durationMs));
}

bool EvdevHapticEngine::writePlay(bool on) {
    input_event event{};
    event.type = EV_FF;
    event.code = quint16(m_effectId);
    event.value = on ? 1 : 0;
    if (::write(m_fd, &event, sizeof(event)) != ssize_t(sizeof(event))) {
        fail("play");
        return false;
    }
    return true;
}

void EvdevHapticEngine::fail(const char* what) {
    qCInfo(lcEvdev) << "force feedback" << what << "failed on" << m_path << ":" << strerror(errno);
    m_failed = true;
    m_timer->stop();
}

} // namespace amarel

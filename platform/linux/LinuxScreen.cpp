// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/LinuxScreen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcScreen, "amarel.screen")

namespace amarel {
namespace {

// Reads the whole file as one trimmed integer, so "255\n" gives 255. A missing file and unparsable
// contents both give -1, so callers treat any negative result as no answer.
int readInt(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const int value = f.readAll().trimmed().toInt(&ok);
    return ok ? value : -1;
}

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

std::unique_ptr<Screen> Screen::createDefault() {
    return std::make_unique<LinuxScreen>();
}

// Takes the first directory, in name order, whose max_brightness reads as a positive number. A
// zero or unreadable maximum is skipped because brightness() divides by it.
LinuxScreen::LinuxScreen(QString backlightRoot) {
    const QStringList devices =
        QDir(backlightRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : devices) {
        const QString path = QDir(backlightRoot).filePath(name);
        const int max = readInt(path + QStringLiteral("/max_brightness"));
        if (max > 0) {
            m_device = name;
            m_devicePath = path;
            m_maxBrightness = max;
            break;
        }
    }
    if (m_device.isEmpty())
        qCInfo(lcScreen) << "no backlight device: brightness changes are not applied";
}

LinuxScreen::~LinuxScreen() {
    // The pending watchers are children of m_context and their lambdas use it as context. They
    // therefore go with the members after this body, and no answer reaches a destroyed object.
    setIdleTimerDisabled(false);
}

double LinuxScreen::brightness() const {
    // Without a device, or when the read fails, the last value set is returned (0.5 before any
    // set). Otherwise the live value is read each time: raw 128 of max 255 gives about 0.502.
    if (m_device.isEmpty())
        return m_fallback;
    const int raw = readInt(m_devicePath + QStringLiteral("/brightness"));
    return raw < 0 ? m_fallback : std::clamp(double(raw) / m_maxBrightness, 0.0, 1.0);
}

void LinuxScreen::setBrightness(double value) {
    // Clamped first, so the remembered value and the raw level both stay in range: 1.3 becomes
    // 1.0, which is the full maximum.
    value = std::clamp(value, 0.0, 1.0);
    m_fallback = value;
    if (m_device.isEmpty())
        return;
    // logind lets the session's own user change the backlight without privileges.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    // The level is rounded to the device's scale: 0.5 with a maximum of 255 gives lround(127.5) =
    // 128.
    call << QStringLiteral("backlight") << m_device
         << quint32(std::lround(value * m_maxBrightness));
    // The call is asynchronous and the caller does not wait for logind. A failure is only logged,
    // and m_fallback already holds the requested value.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                     [](QDBusPendingCallWatcher* w) {
                         if (w->isError())
                             qCInfo(lcScreen) << "brightness not changed:" << w->error().message();
                         w->deleteLater();
                     });
}

void LinuxScreen::setIdleTimerDisabled(bool disabled) {
    // Repeated requests are dropped, so at most one Inhibit call is started per change to
    // disabled.
    if (disabled == m_idleDisabled)
        return;
    // The flag is set before the call so the answer handler can see a re-enable made while the
    // call was still on its way.
    m_idleDisabled = disabled;
    if (!disabled) {
        uninhibit();
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the flag still reads as disabled, though nothing was inhibited and no
    // cookie will arrive.
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
    call << QStringLiteral("amarel") << QStringLiteral("Black screen of an open line");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                     [this](QDBusPendingCallWatcher* w) {
                         QDBusPendingReply<quint32> reply = *w;
                         w->deleteLater();
                         if (reply.isError()) {
                             qCInfo(lcScreen)
                                 << "idle inhibition unavailable:" << reply.error().message();
                             return;
                         }
                         // The cookie is stored even when idle was re-enabled meanwhile, because
                         // uninhibit() below needs it to release the inhibition at once.
                         m_inhibitCookie = reply.value();
                         if (!m_idleDisabled) // re-enabled while the answer was on its way
                             uninhibit();
                     });
}

void LinuxScreen::uninhibit() {
    // A zero cookie means nothing is held: the inhibition is not answered yet or is already
    // released. A re-enable before the answer returns here and leaves the release to the answer
    // handler.
    if (m_inhibitCookie == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
    call << m_inhibitCookie;
    // Cleared before sending, so a second call cannot release the same cookie twice. The reply is
    // not awaited.
    m_inhibitCookie = 0;
    QDBusConnection::sessionBus().asyncCall(call);
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/SystemBattery.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBattery, "amarel.platform.battery")

namespace amarel {
namespace {

const QString upowerService = QStringLiteral("org.freedesktop.UPower");
const QString displayDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// UPower's Device.State: 1 charging, 2 discharging, 3 empty, 4 fully charged,
// 5 pending charge, 6 pending discharge. Plugged in but not charging counts as full.
Battery::State fromUPowerState(uint state) {
    // State 3 (empty) counts as unplugged, and 5 (pending charge) counts as full. Any value
    // outside 1 to 6 is unknown.
    switch (state) {
    case 1:
        return Battery::State::charging;
    case 2:
    case 3:
    case 6:
        return Battery::State::unplugged;
    case 4:
    case 5:
        return Battery::State::full;
    default:
        return Battery::State::unknown;
    }
}

// These are sysfs status texts. Anything else, including an empty read, maps to unknown.
Battery::State fromPowerSupplyStatus(const QByteArray& status) {
    if (status == "Charging")
        return Battery::State::charging;
    if (status == "Discharging")
        return Battery::State::unplugged;
    if (status == "Full" || status == "Not charging")
        return Battery::State::full;
    return Battery::State::unknown;
}

// An unreadable file yields an empty array. A battery without a `present` file therefore counts as
// present, and one without `type` is skipped.
QByteArray readTrimmed(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed();
}

} // namespace

SystemBattery::SystemBattery(Clock& clock, QDBusConnection bus, QString powerSupplyDir)
    : m_clock(clock)
    , m_bus(std::move(bus))
    , m_powerSupplyDir(std::move(powerSupplyDir)) {}

SystemBattery::~SystemBattery() = default;

void SystemBattery::setMonitoringEnabled(bool enabled) {
    // Repeating the current setting returns early, so D-Bus subscriptions and poll timers are not
    // set up twice.
    if (enabled == m_monitoring)
        return;
    m_monitoring = enabled;
    // Raising the generation makes a GetAll reply still in flight be dropped when it arrives.
    ++m_generation;
    if (!enabled) {
        if (m_source == Source::upower)
            m_bus.disconnect(upowerService, displayDevicePath, propertiesInterface,
                             QStringLiteral("PropertiesChanged"), this,
                             SLOT(upowerPropertiesChanged(QString, QVariantMap, QStringList)));
        // Dropping the timer ends power-supply polling.
        m_poll.reset();
        m_source = Source::none;
        // The values are reset directly rather than through update(), so switching off fires no
        // change callbacks.
        m_level = -1.0;
        m_state = State::unknown;
        return;
    }
    // Without a system bus connection, the sysfs files are used straight away.
    if (m_bus.isConnected())
        queryUPower();
    else
        usePowerSupply();
}

void SystemBattery::queryUPower() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        upowerService, displayDevicePath, propertiesInterface, QStringLiteral("GetAll"));
    call << deviceInterface;
    // The call times out after 5 s. The watcher is parented to this object and deletes itself once
    // finished.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    const int generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        const QDBusPendingReply<QVariantMap> reply = *watcher;
        // A failed or timed-out call gives an empty map. Its IsPresent reads false, so it takes
        // the sysfs path too.
        const QVariantMap properties = reply.isValid() ? reply.value() : QVariantMap();
        if (!properties.value(QStringLiteral("IsPresent")).toBool()) {
            qCDebug(lcBattery) << "UPower knows no battery; reading the power supply class";
            usePowerSupply();
            return;
        }
        m_source = Source::upower;
        // The PropertiesChanged subscription is only made once UPower has confirmed a battery.
        m_bus.connect(upowerService, displayDevicePath, propertiesInterface,
                      QStringLiteral("PropertiesChanged"), this,
                      SLOT(upowerPropertiesChanged(QString, QVariantMap, QStringList)));
        applyUPower(properties);
    });
}

void SystemBattery::upowerPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                            const QStringList&) {
    // Signals for other interfaces on the device path, or arriving after monitoring moved off
    // UPower, are ignored.
    if (interface != deviceInterface || m_source != Source::upower)
        return;
    applyUPower(changed);
}

void SystemBattery::applyUPower(const QVariantMap& properties) {
    // PropertiesChanged carries only the keys that changed, so absent keys keep the current level
    // and state.
    double level = m_level;
    State state = m_state;
    if (properties.contains(QStringLiteral("Percentage")))
        level = qBound(0.0, properties.value(QStringLiteral("Percentage")).toDouble() / 100.0, 1.0);
    if (properties.contains(QStringLiteral("State")))
        state = fromUPowerState(properties.value(QStringLiteral("State")).toUInt());
    // A battery reported as removed overrides any Percentage or State in the same update.
    if (properties.contains(QStringLiteral("IsPresent")) &&
        !properties.value(QStringLiteral("IsPresent")).toBool()) {
        level = -1.0;
        state = State::unknown;
    }
    update(level, state);
}

void SystemBattery::usePowerSupply() {
    m_source = Source::powerSupply;
    // The supply is read once at once, then again every PollInterval.
    readPowerSupply();
    m_poll = m_clock.createTimer();
    m_poll->setCallback([this] { readPowerSupply(); });
    m_poll->start(PollInterval);
}

void SystemBattery::readPowerSupply() {
    const QDir dir(m_powerSupplyDir);
    // Entries are sorted by name, so with BAT0 and BAT1 present, BAT0 is the one reported.
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        const QString base = dir.filePath(entry);
        if (readTrimmed(base + QStringLiteral("/type")) != "Battery")
            continue;
        if (readTrimmed(base + QStringLiteral("/present")) == "0")
            continue;
        bool ok = false;
        const int capacity = readTrimmed(base + QStringLiteral("/capacity")).toInt(&ok);
        // A capacity of 150 reads as 1.0. A missing or non-numeric capacity gives -1, while the
        // status is still used.
        const double level = ok ? qBound(0, capacity, 100) / 100.0 : -1.0;
        update(level, fromPowerSupplyStatus(readTrimmed(base + QStringLiteral("/status"))));
        return;
    }
    // With no present battery found, both values become unknown.
    update(-1.0, State::unknown);
}

void SystemBattery::update(double level, State state) {
    // Callbacks fire only for values that actually changed. Level is compared exactly, so a poll
    // repeating the same reading stays silent.
    const bool levelChanged = level != m_level;
    const bool stateChanged = state != m_state;
    m_level = level;
    m_state = state;
    if (levelChanged && onLevelChanged)
        onLevelChanged();
    if (stateChanged && onStateChanged)
        onStateChanged();
}

std::unique_ptr<Battery> Battery::createDefault(Clock& clock) {
    return std::make_unique<SystemBattery>(clock);
}

} // namespace amarel

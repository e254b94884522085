// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Battery.h"
#include "platform/Clock.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <memory>

namespace amarel {

// UPower's DisplayDevice (the composite battery the desktop shows) over D-Bus; when UPower
// does not answer or knows no battery, the first battery under /sys/class/power_supply,
// polled once a minute; unknown when neither has one.
class SystemBattery final : public QObject, public Battery {
    Q_OBJECT
public:
    explicit SystemBattery(Clock& clock, QDBusConnection bus = QDBusConnection::systemBus(),
                           QString powerSupplyDir = QStringLiteral("/sys/class/power_supply"));
    ~SystemBattery() override;

    void setMonitoringEnabled(bool enabled) override;
    bool isMonitoringEnabled() const override { return m_monitoring; }
    double level() const override { return m_monitoring ? m_level : -1.0; }
    State state() const override { return m_monitoring ? m_state : State::unknown; }

    enum class Source { none, upower, powerSupply };
    Source source() const { return m_source; }

    static constexpr Milliseconds PollInterval{60'000};

private slots:
    void upowerPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                 const QStringList& invalidated);

private:
    void queryUPower();
    void applyUPower(const QVariantMap& properties);
    void usePowerSupply();
    void readPowerSupply();
    void update(double level, State state);

    Clock& m_clock;
    QDBusConnection m_bus;
    QString m_powerSupplyDir;
    bool m_monitoring = false;
    Source m_source = Source::none;
    double m_level = -1.0;
    State m_state = State::unknown;
    std::unique_ptr<Timer> m_poll;
    // Answers of calls made before monitoring was switched off and on again are ignored.
    int m_generation = 0;
};

} // namespace amarel

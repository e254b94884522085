// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Screen.h"

#include <QObject>
#include <QString>

namespace amarel {

class LinuxScreen final : public Screen {
public:
    // `backlightRoot` is /sys/class/backlight outside tests.
    explicit LinuxScreen(QString backlightRoot = QStringLiteral("/sys/class/backlight"));
    ~LinuxScreen() override;

    double brightness() const override;
    void setBrightness(double value) override;
    void setIdleTimerDisabled(bool disabled) override;
    bool isIdleTimerDisabled() const override { return m_idleDisabled; }

private:
    void uninhibit();

    QObject m_context; // ends pending D-Bus answers with this object
    QString m_device;  // name under the backlight root, empty without one
    QString m_devicePath;
    int m_maxBrightness = 0;
    double m_fallback = 0.5;
    bool m_idleDisabled = false;
    quint32 m_inhibitCookie = 0;
};

} // namespace amarel

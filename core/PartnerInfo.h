// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/MicMode.h"
#include "core/AppMode.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace amarel {

// The partner's last known state. Only `name` and `tz` survive a restart.
struct PartnerInfo {
    Q_GADGET
    QML_ANONYMOUS
    // What the screens read; an absent zone is "" and an unknown battery -1.
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString tz READ tzText)
    Q_PROPERTY(bool online MEMBER online)
    Q_PROPERTY(bool talking MEMBER talking)
    Q_PROPERTY(bool openMic MEMBER openMic)
    Q_PROPERTY(bool speakerOn MEMBER speakerOn)
    Q_PROPERTY(int battery READ batteryLevel)
    Q_PROPERTY(bool charging MEMBER charging)
    // The talk screens: the partner's mode, and its microphone mode's raw value ("" unknown).
    Q_PROPERTY(amarel::AppModes::Value mode MEMBER mode)
    Q_PROPERTY(QString micMode READ micModeText)

public:
    QString name;
    std::optional<QString> tz;
    bool online = false;
    bool talking = false;
    bool openMic = false;
    AppMode mode = AppMode::Walkie;
    bool speakerOn = true;
    std::optional<int> battery; // percent
    bool charging = false;      // charging or full
    std::optional<MicMode> micMode;
    std::optional<QDateTime> appExpires;

    bool operator==(const PartnerInfo&) const = default;
    QString tzText() const { return tz.value_or(QString()); }
    int batteryLevel() const { return battery.value_or(-1); }
    QString micModeText() const { return micMode ? rawValue(*micMode) : QString(); }
};

// For QCOMPARE and the headless console: "name=... tz=... online=true ...".
QString describe(const PartnerInfo& partner);
char* toString(const PartnerInfo& partner);

} // namespace amarel

Q_DECLARE_METATYPE(amarel::PartnerInfo)

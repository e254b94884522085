#pragma once

#include "audio/MicMode.h"
#include "core/AppMode.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>

namespace amarel {

// The partner's last known state. Only `name` and `tz` survive a restart.
struct PartnerInfo {
    QString name;
    std::optional<QString> tz;
    bool online = false;
    bool talking = false;
    bool openMic = false;
    AppMode mode = AppMode::walkie;
    bool speakerOn = true;
    std::optional<int> battery; // percent
    bool charging = false;      // charging or full
    std::optional<MicMode> micMode;
    std::optional<QDateTime> appExpires;

    bool operator==(const PartnerInfo&) const = default;
};

// For QCOMPARE and the headless console: "name=... tz=... online=true ...".
QString describe(const PartnerInfo& partner);
char* toString(const PartnerInfo& partner);

} // namespace amarel

Q_DECLARE_METATYPE(amarel::PartnerInfo)

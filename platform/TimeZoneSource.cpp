// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/TimeZoneSource.h"

#include <QTimeZone>

namespace amarel {
namespace {
class SystemTimeZone final : public TimeZoneSource {
public:
    QString identifier() const override { return QString::fromUtf8(QTimeZone::systemTimeZoneId()); }
};
} // namespace

TimeZoneSource& TimeZoneSource::system() {
    static SystemTimeZone zone;
    return zone;
}

} // namespace amarel

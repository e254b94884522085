// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/TimeZoneSource.h"

namespace amarel {

class FixedTimeZone final : public TimeZoneSource {
public:
    explicit FixedTimeZone(QString id = QStringLiteral("Europe/Paris"))
        : id(std::move(id)) {}
    QString identifier() const override { return id; }
    QString id;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/LinkState.h"

#include <QString>

namespace amarel {

// The letter in the partner's avatar: the first character (a whole grapheme, so an emoji or
// an accented letter stays intact) upper-cased, or a heart for an empty name.
QString avatarLetter(const QString& partnerName);

// The header's status row for a link state.
struct LinkStatus {
    QString text;
    QString tone; // "ok", "warn" or "bad": the dot's colour
    bool glow = false;
};
LinkStatus linkStatus(LinkState link, const QString& partnerDisplayName);

} // namespace amarel

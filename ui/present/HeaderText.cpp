// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/HeaderText.h"

#include "core/Characters.h"
#include "ui/present/Formatted.h"

namespace amarel {

QString avatarLetter(const QString& partnerName) {
    // An empty name shows U+2665 instead of a letter.
    if (partnerName.isEmpty())
        return QStringLiteral("\u2665");
    // Upper-casing leaves a character that has no upper case as it is.
    return leftCharacters(partnerName, 1).toUpper();
}

// Offline is "bad", Connecting and Waiting are "warn", and only Connected is "ok" with glow on.
LinkStatus linkStatus(LinkState link, const QString& partnerDisplayName) {
    switch (link) {
    case LinkState::Offline:
        //% "Offline"
        return {qtTrId("status.offline"), QStringLiteral("bad"), false};
    case LinkState::Connecting:
        //% "Connecting…"
        return {qtTrId("status.connecting"), QStringLiteral("warn"), false};
    case LinkState::Waiting:
        //% "Waiting for %1"
        return {formatted(qtTrId("status.waiting"), {partnerDisplayName}), QStringLiteral("warn"),
                false};
    case LinkState::Connected:
        //% "Connected"
        return {qtTrId("status.connected"), QStringLiteral("ok"), true};
    }
    // A value outside the enum gives empty text and tone with no glow.
    return {};
}

} // namespace amarel

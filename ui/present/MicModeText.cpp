// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/MicModeText.h"

#include "core/MicModeList.h"
#include "ui/present/Formatted.h"

namespace amarel {

QString micMismatchText(std::optional<MicMode> active, MicMode desired) {
    if (!active || *active == desired)
        return {};
    //% "The system uses %1, not %2: change it"
    return formatted(qtTrId("mic.mismatch"),
                     {MicModeList::title(*active), MicModeList::title(desired)});
}

} // namespace amarel

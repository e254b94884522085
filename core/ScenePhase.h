// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Qt>

namespace amarel {

enum class ScenePhase { active, inactive, background };

// Hidden (minimised, closed to the tray) and suspended count as background.
inline ScenePhase scenePhaseFrom(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        return ScenePhase::active;
    case Qt::ApplicationInactive:
        return ScenePhase::inactive;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        return ScenePhase::background;
    }
    return ScenePhase::inactive;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/ScenePhase.h"

#include <QWindow>

class QGuiApplication;

namespace amarel {

class AppModel;

// Feeds the model every change of the application's state as a scene phase (active;
// inactive; hidden or suspended as background). The state the application starts in is not
// a change and is not fed.
void feedScenePhases(QGuiApplication& app, AppModel& model);

// The same with the window's visibility: a hidden (closed to the background) or minimised
// window is background whatever the application's state, and so is a shown window that is
// not the active one.
void feedScenePhases(QGuiApplication& app, QWindow& window, AppModel& model);

ScenePhase scenePhaseFrom(Qt::ApplicationState state, QWindow::Visibility visibility);

} // namespace amarel

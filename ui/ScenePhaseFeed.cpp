// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ScenePhaseFeed.h"

#include "core/AppModel.h"

#include <QGuiApplication>
#include <QPointer>

namespace amarel {
namespace {

// Reports `phase()` to the model whenever it differs from the last one reported; the first
// value is the starting point, not a change.
void follow(QObject* source, QGuiApplication& app, AppModel& model,
            std::function<ScenePhase()> phase, QWindow* window) {
    QPointer<AppModel> target(&model);
    auto last = std::make_shared<ScenePhase>(phase());
    auto update = [target, last, phase] {
        const ScenePhase now = phase();
        // Hidden and suspended are one phase: no second background.
        if (!target || now == *last)
            return;
        *last = now;
        target->scenePhaseChanged(now);
    };
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, source, update);
    if (window)
        QObject::connect(window, &QWindow::visibilityChanged, source, update);
}

} // namespace

ScenePhase scenePhaseFrom(Qt::ApplicationState state, QWindow::Visibility visibility) {
    if (visibility == QWindow::Hidden || visibility == QWindow::Minimized)
        return ScenePhase::background;
    // A window merely shown beside the one the person works in is background on a desktop:
    // the microphone is not held all day for it.
    if (state == Qt::ApplicationInactive)
        return ScenePhase::background;
    return scenePhaseFrom(state);
}

void feedScenePhases(QGuiApplication& app, AppModel& model) {
    follow(
        &model, app, model, [&app] { return scenePhaseFrom(app.applicationState()); }, nullptr);
}

void feedScenePhases(QGuiApplication& app, QWindow& window, AppModel& model) {
    QPointer<QWindow> watched(&window);
    follow(
        &window, app, model,
        [&app, watched] {
            return scenePhaseFrom(app.applicationState(),
                                  watched ? watched->visibility() : QWindow::Hidden);
        },
        &window);
}

} // namespace amarel

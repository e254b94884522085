#include "ui/ScenePhaseFeed.h"

#include "core/AppModel.h"

#include <QGuiApplication>
#include <QPointer>

namespace amarel {

void feedScenePhases(QGuiApplication& app, AppModel& model) {
    QPointer<AppModel> target(&model);
    auto last = std::make_shared<ScenePhase>(scenePhaseFrom(app.applicationState()));
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &model,
                     [target, last](Qt::ApplicationState state) {
                         const ScenePhase phase = scenePhaseFrom(state);
                         // Hidden and suspended are one phase: no second background.
                         if (!target || phase == *last)
                             return;
                         *last = phase;
                         target->scenePhaseChanged(phase);
                     });
}

} // namespace amarel

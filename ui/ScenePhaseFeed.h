#pragma once

class QGuiApplication;

namespace amarel {

class AppModel;

// Feeds the model every change of the application's state as a scene phase (active;
// inactive; hidden or suspended as background). The state the application starts in is not
// a change and is not fed.
void feedScenePhases(QGuiApplication& app, AppModel& model);

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/AppScene.h"

#include "core/AppModel.h"
#include "ui/ScenePhaseFeed.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

Q_LOGGING_CATEGORY(lcScene, "amarel.scene")

namespace amarel {

const QUrl AppScene::mainScreen(QStringLiteral("qrc:/Amarel/Screens/Main.qml"));

AppScene::AppScene(QGuiApplication& app, AppModel& model, QObject* parent)
    : QObject(parent)
    , m_app(app)
    , m_model(model) {}

AppScene::~AppScene() = default;

bool AppScene::keepsRunningWhenClosed(bool paired, bool backgroundListening) {
    return paired && backgroundListening;
}

bool AppScene::screensAvailable() {
    if (QFile::exists(QStringLiteral(":/Amarel/Screens/Main.qml")))
        return true;
    std::fprintf(stderr,
                 "amarel: the screens are not part of this build yet; run it with --headless "
                 "(see --help)\n");
    return false;
}

bool AppScene::load() {
    if (!screensAvailable())
        return false;
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Our QML modules are compiled into the program under qrc:/<URI path>.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->load(mainScreen);
    const auto roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_window) {
        std::fprintf(stderr, "amarel: the screens did not load\n");
        return false;
    }
    m_app.setQuitOnLastWindowClosed(false);
    m_window->installEventFilter(this);
    // For the start-up benchmark (amarel.scene.debug): when the first frame reached the screen.
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = connect(m_window, &QQuickWindow::frameSwapped, this, [firstFrame] {
        QObject::disconnect(*firstFrame);
        qCDebug(lcScene, "first frame at %lld ms since the epoch",
                QDateTime::currentMSecsSinceEpoch());
    });
    return true;
}

void AppScene::open(bool hidden) {
    if (!m_window)
        return;
    // Where scripts place the window ("X,Y"), e.g. two side by side.
    const QStringList position =
        qEnvironmentVariable("AMAREL_WINDOW_POSITION").split(QLatin1Char(','));
    if (position.size() == 2)
        m_window->setPosition(position[0].toInt(), position[1].toInt());
    if (hidden) {
        m_window->hide();
        // The scene starts in the background: the model must not think it is seen.
        m_model.scenePhaseChanged(ScenePhase::background);
    } else {
        m_window->show();
    }
    feedScenePhases(m_app, *m_window, m_model);
}

void AppScene::show() {
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void AppScene::quit() {
    m_quitting = true;
    if (m_window)
        m_window->close();
    m_app.quit();
}

bool AppScene::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close)
        windowClosing();
    return QObject::eventFilter(watched, event);
}

void AppScene::windowClosing() {
    if (m_quitting)
        return;
    if (keepsRunningWhenClosed(m_model.pairing().paired(),
                               m_model.settings().backgroundListening())) {
        // The window hides; its visibility tells the model it is in the background.
        m_model.keptRunningInBackground();
        return;
    }
    m_app.quit();
}

} // namespace amarel

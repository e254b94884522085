// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;

namespace amarel {

class AppModel;

// The one window of the program and its life: loads the screens, feeds the scene phases,
// and on closing either keeps the process in the background (paired with background
// listening on) or quits.
class AppScene final : public QObject {
    Q_OBJECT
public:
    static const QUrl mainScreen;

    AppScene(QGuiApplication& app, AppModel& model, QObject* parent = nullptr);
    ~AppScene() override;

    // Whether the screens are built in; says so on the standard error when not.
    static bool screensAvailable();
    // Loads the screens; false (with a message on the standard error) when they are missing
    // or fail to load.
    bool load();
    // Shows the window, or keeps it hidden and the scene in the background.
    void open(bool hidden);
    // Brings the window to the front (a second launch asks for it).
    void show();
    // Closes the window and quits, whatever the settings (a termination signal).
    void quit();

    // Whether closing the window leaves the process running.
    static bool keepsRunningWhenClosed(bool paired, bool backgroundListening);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowClosing();

    QGuiApplication& m_app;
    AppModel& m_model;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    bool m_quitting = false;
};

} // namespace amarel

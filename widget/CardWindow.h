// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widget/CardModel.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <memory>

class QQmlApplicationEngine;

namespace amarel {

// The card's window, loaded the first time it is shown so that a widget whose card stays
// hidden carries no QML engine.
class CardWindow final : public QObject {
    Q_OBJECT
public:
    explicit CardWindow(CardModel& model, QObject* parent = nullptr);
    ~CardWindow() override;

    void toggle();
    void show();
    void hide();
    bool isVisible() const { return m_window && m_window->isVisible(); }
    QQuickWindow* window() const { return m_window; }

private:
    bool load();

    CardModel& m_model;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};

} // namespace amarel

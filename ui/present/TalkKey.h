// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace amarel {

// Holding Space in the window talks like holding the talk button: one press when the key goes
// down, one release when it comes up, the window loses focus or is hidden. Key repeats are
// ignored. Space still types in text fields; whichever other control has the focus, it talks.
class TalkKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(amarel::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool held READ held NOTIFY heldChanged)

public:
    using QObject::QObject;
    ~TalkKey() override;

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    QWindow* window() const { return m_window; }
    void setWindow(QWindow* window);
    bool held() const { return m_held; }

signals:
    void modelChanged();
    void windowChanged();
    void heldChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool talkAllowed() const;
    void press();
    void release();

    QPointer<AppModel> m_model;
    QPointer<QWindow> m_window;
    bool m_held = false;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/ButtonKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace amarel {

void ButtonKeys::setWindow(QWindow* window) {
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QObject* focus = m_window->focusObject();
    if (!focus || !focus->inherits("QQuickAbstractButton"))
        return false;
    // The button's own Space handling (Qt 6.4's AbstractButton has no click() to call): it keeps
    // the template's rules, checkable buttons toggle and autoExclusive ones stay checked. Sent
    // to the button itself, past the window, where Space would talk.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focus, &press);
    QCoreApplication::sendEvent(focus, &release);
    return true;
}

} // namespace amarel

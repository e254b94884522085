// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/TalkKey.h"

#include <QKeyEvent>

namespace amarel {

TalkKey::~TalkKey() {
    // A key still held when this object goes away still sends its pttRelease.
    release();
}

void TalkKey::setModel(AppModel* model) {
    if (m_model == model)
        return;
    // The old model gets the release that matches its press before the pointer moves on.
    release();
    m_model = model;
    emit modelChanged();
}

void TalkKey::setWindow(QWindow* window) {
    if (m_window == window)
        return;
    // Released before the filter moves, because the old window's key-up would no longer be seen.
    release();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

bool TalkKey::talkAllowed() const {
    // Space talks only with a model that is paired, in Walkie mode and not on the black screen.
    if (!m_model || !m_model->pairing().paired() || m_model->talk().mode() != AppMode::Walkie ||
        m_model->blackScreen())
        return false;
    const QObject* focus = m_window ? m_window->focusObject() : nullptr;
    // With no focused object there is no text field to type into, so Space talks.
    if (!focus)
        return true;
    // Text fields type the space; every other control leaves it to talk, so that a button
    // that kept the focus after a click is not pressed again instead.
    return !focus->inherits("QQuickTextInput") && !focus->inherits("QQuickTextEdit");
}

bool TalkKey::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space with any modifier, Shift+Space for one, passes through untouched.
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
            return false;
        if (event->type() == QEvent::KeyPress) {
            // While held, every further press is swallowed, so repeats never reach the focused
            // control.
            if (m_held)
                return true; // repeats while held
            // A repeat with nothing held means the key went down while talk was not allowed; it
            // stays with the control rather than starting talk halfway through a hold.
            if (key->isAutoRepeat() || !talkAllowed())
                return false;
            press();
            return true;
        }
        // A key-up with nothing held goes on to the control, such as the key-up of a space typed
        // in a text field.
        if (!m_held)
            return false;
        // Auto-repeat key-ups are swallowed without ending the talk; only the real key-up
        // releases.
        if (!key->isAutoRepeat())
            release();
        return true;
    }
    case QEvent::WindowStateChange:
        // Only minimising releases; other window-state changes keep the talk going.
        if (m_window->windowStates() & Qt::WindowMinimized)
            release();
        return false;
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // After focus loss, hiding or deactivation the key-up may go to another window, so the
        // talk ends now.
        release();
        return false;
    default:
        return false;
    }
}

void TalkKey::press() {
    m_held = true;
    emit heldChanged();
    // Reached only after talkAllowed, which has already checked that the model is set.
    m_model->talk().pttPress();
}

void TalkKey::release() {
    if (!m_held)
        return;
    m_held = false;
    emit heldChanged();
    // The model may have been destroyed while the key was held; the pointer then reads null and
    // only the held state is cleared.
    if (m_model)
        m_model->talk().pttRelease();
}

} // namespace amarel

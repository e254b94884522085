// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/HeadsetTalk.h"

#include "platform/MediaButtons.h"
#include "platform/Preferences.h"

#include <QJSEngine>
#include <QLoggingCategory>

namespace amarel {
namespace {
// Shares the "amarel.ui" category name.
Q_LOGGING_CATEGORY(lcHeadset, "amarel.ui")
HeadsetTalk* qmlInstance = nullptr;
} // namespace

HeadsetTalk::HeadsetTalk(Preferences& prefs, MediaButtons& buttons,
                         std::function<void()> toggleTalk, QObject* parent)
    : QObject(parent)
    , m_prefs(prefs)
    , m_buttons(buttons)
    , m_toggleTalk(std::move(toggleTalk)) {
    // A toggle press always flips talk. Any other press, such as a pause or stop, flips it only
    // while latched, so it can end latched talk but never start it.
    m_buttons.setOnPress([this](MediaPress what) {
        if (what == MediaPress::toggle || m_latched)
            m_toggleTalk();
    });
}

// Must be called before QML first touches the singleton; create() hands out this pointer.
void HeadsetTalk::setQmlInstance(HeadsetTalk* instance) {
    qmlInstance = instance;
}

// QML's singleton factory. It returns the preset instance with C++ ownership, so the engine never
// deletes it. It logs and returns null when no instance was set.
HeadsetTalk* HeadsetTalk::create(QQmlEngine*, QJSEngine*) {
    if (!qmlInstance) {
        qCCritical(lcHeadset) << "HeadsetTalk is used from QML before the program set it";
        return nullptr;
    }
    QJSEngine::setObjectOwnership(qmlInstance, QJSEngine::CppOwnership);
    return qmlInstance;
}

// Read from the preferences each time; no copy is cached here.
bool HeadsetTalk::enabled() const {
    return m_prefs.flag(QString::fromLatin1(preferenceKey));
}

void HeadsetTalk::setEnabled(bool enabled) {
    // An unchanged value returns early, with no write and no signal.
    if (enabled == this->enabled())
        return;
    m_prefs.setBoolean(QString::fromLatin1(preferenceKey), enabled);
    emit enabledChanged();
    update();
}

void HeadsetTalk::setPaired(bool paired) {
    if (paired == m_paired)
        return;
    m_paired = paired;
    update();
}

void HeadsetTalk::setLatched(bool latched) {
    // There is no change check: each call forwards to the buttons, so the player's playing state
    // follows the latch.
    m_latched = latched;
    m_buttons.setPlaying(latched);
}

bool HeadsetTalk::registered() const {
    return m_buttons.registered();
}

void HeadsetTalk::update() {
    // The player is registered only while the setting is on and paired, and unregistered
    // otherwise.
    const bool wanted = enabled() && m_paired;
    const bool before = registered();
    if (wanted && !before)
        m_buttons.registerPlayer();
    else if (!wanted && before)
        m_buttons.unregisterPlayer();
    // unavailable depends on both m_wanted and the actual registration, so a change in either
    // emits the signal. Take enabled and paired with a failed registerPlayer: m_wanted turns true,
    // registered stays false, and unavailable becomes true.
    if (wanted != m_wanted || before != registered()) {
        m_wanted = wanted;
        emit registeredChanged();
    }
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QJSEngine;
class QQmlEngine;

namespace amarel {

class MediaButtons;
class Preferences;

// The "Headset button talks" setting (preference "headsetTalk", off by default). While it is
// on and the program is paired, the program is a media player on the desktop: each play/pause
// press toggles latched talk, and a pause or stop (sent to every player by screen lockers and
// scripts) only ever ends it; otherwise it registers nothing, so the media keys stay with the
// music players.
class HeadsetTalk final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // On and paired, but the desktop offered no place for the player.
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY registeredChanged)

public:
    static constexpr const char* preferenceKey = "headsetTalk";

    // `toggleTalk` latches talk or ends it, as the talk button does.
    HeadsetTalk(Preferences& prefs, MediaButtons& buttons, std::function<void()> toggleTalk,
                QObject* parent = nullptr);

    static void setQmlInstance(HeadsetTalk* instance);
    static HeadsetTalk* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool enabled() const;
    void setEnabled(bool enabled);
    void setPaired(bool paired);
    // Whether talk is latched now; the desktop sees the player playing meanwhile.
    void setLatched(bool latched);
    bool registered() const;
    bool unavailable() const { return m_wanted && !registered(); }

signals:
    void enabledChanged();
    void registeredChanged();

private:
    void update();

    Preferences& m_prefs;
    MediaButtons& m_buttons;
    std::function<void()> m_toggleTalk;
    bool m_paired = false;
    bool m_latched = false;
    bool m_wanted = false;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MediaButtons.h"

#include <QDBusConnection>
#include <QString>

class QObject;

namespace amarel {

// An MPRIS player (org.mpris.MediaPlayer2.amarel) on the session bus: the desktop hands the
// play/pause key of headsets and keyboards to such players. It plays nothing: Play, PlayPause
// and Toggle are presses of the talk button, Pause and Stop ask for quiet; it reports
// "Playing" while talk is latched.
class MprisMediaButtons final : public MediaButtons {
public:
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";

    MprisMediaButtons(QDBusConnection connection, QString busName);
    ~MprisMediaButtons() override;

    bool registerPlayer() override;
    void unregisterPlayer() override;
    bool registered() const override { return m_root != nullptr; }
    void setOnPress(std::function<void(MediaPress)> onPress) override {
        m_onPress = std::move(onPress);
    }
    void setPlaying(bool playing) override;

    QString busName() const { return m_busName; }
    // The standard profile's player is "org.mpris.MediaPlayer2.amarel"; another profile's adds
    // the suffix of its instance's bus name.
    static QString busNameFor(const Profile& profile);

private:
    QDBusConnection m_connection;
    QString m_busName;
    QObject* m_root = nullptr;
    bool m_playing = false;
    std::function<void(MediaPress)> m_onPress;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MediaButtons.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace amarel {

// org.mpris.MediaPlayer2: who the player is. It cannot be raised or quit from the desktop's
// media controls; the program has its own window and tray item for that.
class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ no CONSTANT)
    Q_PROPERTY(bool CanRaise READ no CONSTANT)
    Q_PROPERTY(bool HasTrackList READ no CONSTANT)
    Q_PROPERTY(QString Identity READ identity CONSTANT)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none CONSTANT)
public:
    explicit MprisRootAdaptor(QObject* parent)
        : QDBusAbstractAdaptor(parent) {}
    bool no() const { return false; }
    QString identity() const { return QStringLiteral("Amarel"); }
    QString desktopEntry() const { return QStringLiteral("org.amarel.Amarel"); }
    QStringList none() const { return {}; }
public slots:
    void Raise() {}
    void Quit() {}
};

// org.mpris.MediaPlayer2.Player: only the play and pause controls. Play and PlayPause are
// presses of the talk button; Pause and Stop, which are sent to every player at once, may only
// end talk. Toggle is not an MPRIS method; it is accepted as another name for PlayPause.
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ one CONSTANT)
    Q_PROPERTY(double MinimumRate READ one CONSTANT)
    Q_PROPERTY(double MaximumRate READ one CONSTANT)
    Q_PROPERTY(double Volume READ one CONSTANT)
    Q_PROPERTY(qlonglong Position READ position CONSTANT)
    Q_PROPERTY(QVariantMap Metadata READ metadata CONSTANT)
    Q_PROPERTY(bool CanGoNext READ no CONSTANT)
    Q_PROPERTY(bool CanGoPrevious READ no CONSTANT)
    Q_PROPERTY(bool CanPlay READ yes CONSTANT)
    Q_PROPERTY(bool CanPause READ yes CONSTANT)
    Q_PROPERTY(bool CanSeek READ no CONSTANT)
    Q_PROPERTY(bool CanControl READ yes CONSTANT)
public:
    MprisPlayerAdaptor(QObject* parent, std::function<void(MediaPress)> press,
                       std::function<bool()> playing)
        : QDBusAbstractAdaptor(parent)
        , m_press(std::move(press))
        , m_playing(std::move(playing)) {}
    static QString statusName(bool playing) {
        return playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
    }
    QString playbackStatus() const { return statusName(m_playing()); }
    double one() const { return 1.0; }
    qlonglong position() const { return 0; }
    QVariantMap metadata() const;
    bool no() const { return false; }
    bool yes() const { return true; }
public slots:
    void Play() { m_press(MediaPress::toggle); }
    void Pause() { m_press(MediaPress::stop); }
    void PlayPause() { m_press(MediaPress::toggle); }
    void Toggle() { m_press(MediaPress::toggle); }
    void Stop() { m_press(MediaPress::stop); }
    void Next() {}
    void Previous() {}
    void Seek(qlonglong) {}

private:
    std::function<void(MediaPress)> m_press;
    std::function<bool()> m_playing;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "device/Haptics.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace amarel {

class Clock;
class Encryption;
class Pairing;
class RelayClient;
struct Msg;

// Nudges (named haptic patterns sent as one stored message) and live touches (a rate-limited
// stream of intensity and sharpness while the partner is reachable), both ways.
class Touches final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.touches")
    // The partner's last touch intensity, held until the next one.
    Q_PROPERTY(float incoming READ incoming NOTIFY incomingChanged)

public:
    struct Services {
        Clock& clock;
        Haptics& haptics;
        const RelayClient& relay;
        Encryption& encryption;
        const Pairing& pairing;
    };
    struct Effects {
        std::function<void(const QString&)> toast;
        // Posts a notification while the window is not in front.
        std::function<void(const QString&)> notify;
    };

    Touches(Services services, QObject* parent = nullptr);

    Effects effects;

    float incoming() const { return m_incoming; }

    void sendNudge(Haptics::Pattern pattern);
    // By the pattern's raw name ("heartbeat"); a name of no pattern sends nothing.
    Q_INVOKABLE void sendNudge(const QString& patternName);
    Q_INVOKABLE void sendTouch(double intensity, double sharpness, bool force);
    // Touch pad (touch sheet): a finger at (x, y) on a pad of that size, clamped into it, felt
    // here and sent; `first` for the first point of a drag. Gives the clamped point.
    Q_INVOKABLE QPointF padTouch(double x, double y, double width, double height, bool first);
    // The finger left the pad: stops the vibration here and at the partner.
    Q_INVOKABLE void padRelease();
    // The keyboard on the pad: from `finger` (none: the pad's centre) a tenth of the pad per
    // arrow key, (dx, dy) in steps: up is stronger, right sharper. Clamped into the pad.
    Q_INVOKABLE static QPointF padStep(const QVariant& finger, int dx, int dy, double width,
                                       double height);
    // What a point of the pad sends: intensity 1.0 at the top edge to 0.2 at the bottom,
    // sharpness 0 at the left to 1 at the right.
    static double padIntensity(double y, double height);
    static double padSharpness(double x, double width);

    void receiveNudge(const Msg& msg);
    void receiveTouch(const Msg& msg);

signals:
    void incomingChanged();

private:
    void toast(const QString& text);

    Clock& m_clock;
    Haptics& m_haptics;
    const RelayClient& m_relay;
    Encryption& m_encryption;
    const Pairing& m_pairing;
    float m_incoming = 0;
    QDateTime m_lastTouchSent;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Nudges (named haptic patterns sent as one stored message) and live touches (a rate-limited
// stream of intensity and sharpness while the partner is reachable).
#include "core/Touches.h"

#include "core/Encryption.h"
#include "core/Pairing.h"
#include "link/RelayClient.h"

#include "core/FreshId.h"
#include "core/Localized.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace amarel {
namespace {

// Touch messages closer together than this (unless forced) are not sent.
constexpr qint64 touchIntervalMs = 50;

// Two decimal places on the wire, halves away from zero.
double roundForWire(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Intensity and sharpness run from 0 to 1; a partner's value outside that (or not a number)
// must not reach the float conversion and the haptic engine as it is.
float touchValue(const std::optional<double>& value, float absent) {
    if (!value || std::isnan(*value))
        return absent;
    return float(std::clamp(*value, 0.0, 1.0));
}

// The toast of a received nudge, "toast.nudge." followed by the kind, as literal ids that
// the translation tools can find.
const char* nudgeToastId(Haptics::Pattern pattern) {
    switch (pattern) {
    case Haptics::Pattern::heartbeat:
        //% "%1 sent you a heartbeat"
        return QT_TRID_NOOP("toast.nudge.heartbeat");
    case Haptics::Pattern::hug:
        //% "%1 sent you a hug"
        return QT_TRID_NOOP("toast.nudge.hug");
    case Haptics::Pattern::kiss:
        //% "%1 sent you a kiss"
        return QT_TRID_NOOP("toast.nudge.kiss");
    case Haptics::Pattern::pttStart:
        //% "%1 is about to talk"
        return QT_TRID_NOOP("toast.nudge.pttStart");
    case Haptics::Pattern::pttEnd:
        //% "%1 finished talking"
        return QT_TRID_NOOP("toast.nudge.pttEnd");
    case Haptics::Pattern::partnerStart:
        //% "%1 is talking"
        return QT_TRID_NOOP("toast.nudge.partnerStart");
    case Haptics::Pattern::connected:
        //% "%1 is connected"
        return QT_TRID_NOOP("toast.nudge.connected");
    }
    return QT_TRID_NOOP("toast.nudge.heartbeat");
}

} // namespace

Touches::Touches(Services services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_haptics(services.haptics)
    , m_relay(services.relay)
    , m_encryption(services.encryption)
    , m_pairing(services.pairing)
    , m_lastTouchSent(QDate(1, 1, 1), QTime(0, 0), Qt::UTC) {}

void Touches::toast(const QString& text) {
    if (effects.toast)
        effects.toast(text);
}

void Touches::sendNudge(const QString& patternName) {
    if (const auto pattern = Haptics::patternFromRawValue(patternName))
        sendNudge(*pattern);
}

void Touches::sendNudge(Haptics::Pattern pattern) {
    Msg msg(MsgType::nudge);
    msg.id = freshId();
    msg.store = true;
    msg.kind = Haptics::rawValue(pattern);
    // Only what the client took counts as sent; a refused nudge is not kept or retried.
    if (m_encryption.send(msg)) {
        // The sender feels a kiss as confirmation, whatever pattern went out.
        m_haptics.play(Haptics::Pattern::kiss);
        //% "Sent"
        toast(localized(QT_TRID_NOOP("toast.nudgeSent")));
    } else if (m_relay.isConnected() && m_encryption.stopped() &&
               !m_encryption.sendClearAllowed()) {
        // Kept back like a note, but a nudge is not kept: say why it did not go.
        toast(localized(QT_TRID_NOOP("toast.encryptionStopped"), m_pairing.partnerDisplayName()));
    } else if (m_relay.isConnected() && m_encryption.partnerKeyChanged()) {
        toast(localized(QT_TRID_NOOP("toast.partnerKeyChanged"), m_pairing.partnerDisplayName()));
    } else {
        //% "Not connected"
        toast(localized(QT_TRID_NOOP("toast.notConnected")));
    }
}

void Touches::receiveNudge(const Msg& msg) {
    const Haptics::Pattern pattern = Haptics::patternFromRawValue(msg.kind.value_or(QString()))
                                         .value_or(Haptics::Pattern::heartbeat);
    m_haptics.play(pattern);
    const QString text = localized(nudgeToastId(pattern), m_pairing.partnerDisplayName());
    toast(text);
    if (effects.notify)
        effects.notify(text);
    // Repeated deliveries of one nudge are not recognised: each plays and shows again.
    if (msg.id)
        m_encryption.acknowledge(*msg.id);
}

void Touches::sendTouch(double intensity, double sharpness, bool force) {
    if (!m_pairing.partnerReachable())
        return;
    const QDateTime now = m_clock.now();
    if (!force && m_lastTouchSent.msecsTo(now) <= touchIntervalMs)
        return;
    // A forced touch also delays the next unforced one.
    m_lastTouchSent = now;
    Msg msg(MsgType::touch);
    msg.i = roundForWire(intensity);
    msg.s = roundForWire(sharpness);
    m_encryption.send(msg);
}

QPointF Touches::padTouch(double x, double y, double width, double height, bool first) {
    const double px = std::min(width, std::max(0.0, x));
    const double py = std::min(height, std::max(0.0, y));
    // 1.0 at the top edge to 0.2 at the bottom; sharpness 0 at the left to 1 at the right. A
    // pad narrower or lower than 1 divides by 1 so the values stay in range.
    const double intensity = padIntensity(py, height);
    const double sharpness = padSharpness(px, width);
    // Felt weaker here than at the partner's.
    m_haptics.touch(float(intensity * 0.6), float(sharpness));
    sendTouch(intensity, sharpness, first);
    return {px, py};
}

double Touches::padIntensity(double y, double height) {
    return 1.0 - 0.8 * y / std::max(height, 1.0);
}

double Touches::padSharpness(double x, double width) {
    return x / std::max(width, 1.0);
}

QPointF Touches::padStep(const QVariant& finger, int dx, int dy, double width, double height) {
    const QPointF from = finger.canConvert<QPointF>() && !finger.isNull()
                             ? finger.toPointF()
                             : QPointF(width / 2, height / 2);
    // Ten steps across: a tenth of the pad's width or height, the edges reachable exactly.
    const double x = std::round((from.x() / std::max(width, 1.0) + dx / 10.0) * 10) / 10;
    const double y = std::round((from.y() / std::max(height, 1.0) - dy / 10.0) * 10) / 10;
    return {std::clamp(x, 0.0, 1.0) * width, std::clamp(y, 0.0, 1.0) * height};
}

void Touches::padRelease() {
    m_haptics.touch(0.0f, 0.0f);
    sendTouch(0.0, 0.0, true);
}

void Touches::receiveTouch(const Msg& msg) {
    const float intensity = touchValue(msg.i, 0.0f);
    const float sharpness = touchValue(msg.s, 0.5f);
    m_haptics.touch(intensity, sharpness);
    // Held until the next touch; the end of the partner's drag arrives as intensity 0.
    if (std::exchange(m_incoming, intensity) != intensity)
        emit incomingChanged();
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The link to the partner: what the relay reports, and the partner's messages about itself.
#include "core/Pairing.h"

#include "core/Characters.h"
#include "core/Encryption.h"
#include "core/Localized.h"
#include "core/Settings.h"
#include "device/Haptics.h"
#include "link/RelayClient.h"
#include "platform/Preferences.h"
#include "platform/TimeZoneSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace amarel {
namespace {
constexpr qsizetype partnerNameLength = 24;
constexpr qsizetype partnerNameBytes = 256;
constexpr qsizetype timeZoneBytes = 64;

// An IANA time zone identifier: ASCII letters, digits and "/_+-" ("America/Port-au-Prince",
// "Etc/GMT+5"), at most 64 bytes.
bool isTimeZoneIdentifier(const QString& tz) {
    if (tz.size() > timeZoneBytes)
        return false;
    return std::all_of(tz.cbegin(), tz.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
               u == '/' || u == '_' || u == '+' || u == '-';
    });
}

QString linkProblemText(const RelayFailure& failure, const QString& host) {
    switch (failure.kind) {
    case RelayFailure::Kind::none:
        return {};
    case RelayFailure::Kind::offline:
        //% "No network. Amarel connects as soon as the network is back."
        return localized(QT_TRID_NOOP("link.offline"));
    case RelayFailure::Kind::tls:
        //% "The secure connection to %1 failed: its certificate is not trusted."
        return localized(QT_TRID_NOOP("link.tls"), host);
    case RelayFailure::Kind::unreachable:
        //% "Cannot reach the relay at %1. Check the address and that it is running."
        return localized(QT_TRID_NOOP("link.unreachable"), host);
    case RelayFailure::Kind::refused:
        break;
    }
    const QString status = QString::number(failure.httpStatus);
    switch (failure.httpStatus) {
    case 403:
        //% "The relay refused this device (403): another device holds its place in this "
        //% "pairing. Pair again to talk from here."
        return localized(QT_TRID_NOOP("link.refused403"));
    case 429:
    case 503:
        //% "The relay is busy (%1). Amarel tries again shortly."
        return localized(QT_TRID_NOOP("link.busy"), status);
    case 404:
        //% "This server has no relay rooms (404): check the relay address."
        return localized(QT_TRID_NOOP("link.notRelay"));
    default:
        //% "The relay refused the connection (HTTP %1)."
        return localized(QT_TRID_NOOP("link.refused"), status);
    }
}

} // namespace

void Pairing::connectionChanged(bool connected) {
    if (connected) {
        setLinkProblem({});
        updateLink();
        sendHello();
        run(effects.sendState);
        run(effects.resendNotes);
        return;
    }
    PartnerInfo partner = m_partner;
    partner.online = false;
    partner.talking = false;
    setPartner(partner);
    updateLink();
}

void Pairing::replaced() {
    // The client keeps reconnecting, each time later; telling more than once would nag.
    if (!std::exchange(m_toldReplaced, true))
        //% "This pairing is open on another device. Close it there to talk here."
        toast(localized(QT_TRID_NOOP("toast.openElsewhere")));
}

void Pairing::updateLink() {
    LinkState link = LinkState::Connecting;
    if (m_relay.isConnected())
        link = m_partner.online ? LinkState::Connected : LinkState::Waiting;
    if (link == m_link)
        return;
    setLink(link);
    run(effects.linkUpdated);
}

void Pairing::receiveWelcome(const Msg& msg) {
    PartnerInfo partner = m_partner;
    partner.online = msg.partnerOnline.value_or(false);
    setPartner(partner);
    updateLink();
}

void Pairing::receivePresence(const Msg& msg) {
    const bool wasOnline = m_partner.online;
    PartnerInfo partner = m_partner;
    if (!msg.online.value_or(false)) {
        partner.online = false;
        partner.talking = false;
        partner.openMic = false;
        setPartner(partner);
        run(effects.partnerSilenced);
        updateLink();
        if (!wasOnline)
            return;
        // A partner that ended the pairing was already said to be gone, once.
        if (!m_ended)
            //% "%1 went offline"
            toast(localized(QT_TRID_NOOP("toast.partnerOffline"), partnerDisplayName()));
        run(effects.partnerWentOffline);
        return;
    }
    partner.online = true;
    setPartner(partner);
    setCodeUnanswered(false);
    updateLink();
    if (wasOnline)
        return;
    m_haptics.play(Haptics::Pattern::connected);
    //% "%1 is online"
    toast(localized(QT_TRID_NOOP("toast.partnerOnline"), partnerDisplayName()));
    sendHello();
    run(effects.sendState);
    // A note sent while the partner's link was silently dead goes out again now, not at our
    // own next connection.
    run(effects.resendNotes);
}

void Pairing::receiveHello(const Msg& msg) {
    PartnerInfo partner = m_partner;
    partner.online = true;
    setCodeUnanswered(false);
    // Whoever says hello in this room is still paired with us: an earlier "bye" did not hold.
    if (m_ended) {
        m_prefs.remove(QStringLiteral("partnerLeft"));
        setEnded(false);
    }
    if (msg.name && !msg.name->isEmpty()) {
        partner.name = leftCharacters(*msg.name, partnerNameLength, partnerNameBytes);
        m_prefs.setString(QStringLiteral("partnerName"), partner.name);
    }
    // Another zone is ignored like a missing one.
    if (msg.tz && isTimeZoneIdentifier(*msg.tz)) {
        partner.tz = *msg.tz;
        m_prefs.setString(QStringLiteral("partnerTZ"), *msg.tz);
    }
    setPartner(partner);
    if (msg.name && !msg.name->isEmpty())
        run(effects.partnerRenamed);
    updateLink();
    run(effects.partnerUpdated);
    m_encryption.partnerOffered(msg);
}

void Pairing::receiveState(const Msg& msg) {
    const bool wasTalking = m_partner.talking;
    PartnerInfo partner = m_partner;
    // Every field but name and tz is replaced: one the partner leaves out gets its default.
    partner.online = true;
    partner.talking = msg.mic.value_or(false);
    partner.openMic = msg.open.value_or(false);
    partner.mode = appModeFromRaw(msg.mode.value_or(QString()));
    partner.speakerOn = msg.spk.value_or(true);
    partner.battery = std::nullopt;
    if (msg.battery)
        partner.battery = int(std::clamp<qint64>(*msg.battery, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
    partner.charging = msg.charging.value_or(false);
    partner.micMode = msg.micMode ? micModeFromRaw(*msg.micMode) : std::nullopt;
    partner.appExpires = std::nullopt;
    if (msg.exp && std::isfinite(*msg.exp)) {
        const QDateTime expires =
            QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*msg.exp * 1000.0)), Qt::UTC);
        if (expires.isValid())
            partner.appExpires = expires;
    }
    setPartner(partner);
    emit partnerStateReceived();

    if (partner.mode == AppMode::Walkie && partner.talking != wasTalking && effects.partnerTurn)
        effects.partnerTurn(partner.talking);
    updateLink();
    run(effects.partnerUpdated);
}

QString Pairing::partnerDisplayName() const {
    //% "Partner"
    return m_partner.name.isEmpty() ? localized(QT_TRID_NOOP("partner.default")) : m_partner.name;
}

bool Pairing::partnerReachable() const {
    return m_link == LinkState::Connected && m_partner.online;
}

bool Pairing::partnerTalking() const {
    return m_link == LinkState::Connected && m_partner.talking;
}

QString Pairing::shownPartnerMicMode() const {
    return m_link == LinkState::Connected ? m_partner.micModeText() : QString();
}

void Pairing::sendHello() {
    Msg hello(MsgType::hello);
    hello.name = m_settings.myName();
    hello.tz = m_timeZone.identifier();
    m_encryption.send(hello);
}

void Pairing::failed(const RelayFailure& failure) {
    const QString host =
        QUrl(relayURL(m_settings.serverURL(), {}, {}, {}, {}).value_or(QUrl())).host();
    setLinkProblem(linkProblemText(failure, host));
}

void Pairing::setLinkProblem(const QString& text) {
    if (text == m_linkProblem)
        return;
    m_linkProblem = text;
    emit linkProblemChanged();
}

void Pairing::setLink(LinkState link) {
    const Shown before = shown();
    if (std::exchange(m_link, link) != link)
        emit linkChanged();
    announce(before);
}

void Pairing::setPartner(const PartnerInfo& partner) {
    if (m_partner == partner)
        return;
    const Shown before = shown();
    m_partner = partner;
    emit partnerChanged();
    announce(before);
}

Pairing::Shown Pairing::shown() const {
    return {partnerReachable(), partnerTalking(), partnerTakesTurn(), shownPartnerMicMode()};
}

void Pairing::announce(const Shown& before) {
    if (before.reachable != partnerReachable())
        emit partnerReachableChanged();
    if (before.talking != partnerTalking() || before.turn != partnerTakesTurn())
        emit partnerTalkingChanged();
    if (before.micMode != shownPartnerMicMode())
        emit shownPartnerMicModeChanged();
}

} // namespace amarel

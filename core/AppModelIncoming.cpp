#include "core/AppModel.h"

#include "core/Characters.h"
#include "core/Localized.h"
#include "platform/Battery.h"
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
} // namespace

void AppModel::relayConnectionChanged(bool connected) {
    if (connected) {
        setLinkProblem({});
        updateLink();
        sendHello();
        sendState();
        flushPending();
        return;
    }
    PartnerInfo partner = m_partner;
    partner.online = false;
    partner.talking = false;
    setPartner(partner);
    updateLink();
}

void AppModel::relayReplaced() {
    // The client keeps reconnecting, each time later; telling more than once would nag.
    if (!std::exchange(m_toldReplaced, true))
        //% "This pairing is open on another device. Close it there to talk here."
        showToast(localized(QT_TRID_NOOP("toast.openElsewhere")));
}

void AppModel::relayReceivedAudio(const QByteArray& frame) {
    // Opened first, so that a frame that does not open is counted even while muted.
    const std::optional<QByteArray> clear = m_e2e.incomingFrame(frame);
    // Muting the partner stops playback here; the relay still sends the frames.
    if (clear && m_speakerOn)
        receiveFrame(*clear);
}

void AppModel::updateLink() {
    LinkState link = LinkState::connecting;
    if (m_relay.isConnected())
        link = m_partner.online ? LinkState::connected : LinkState::waiting;
    if (link == m_link)
        return;
    setLink(link);
    updateTransmit();
    syncLive();
}

void AppModel::relayReceived(const Msg& wire) {
    EndToEnd::Incoming in = m_e2e.incoming(wire);
    if (in.verdict == EndToEnd::Verdict::refused)
        refused(wire);
    else
        dispatch(in.msg);
}

void AppModel::dispatch(const Msg& msg) {
    const MsgType t = msg.type();
    if (t == MsgType::welcome)
        receiveWelcome(msg);
    else if (t == MsgType::presence)
        receivePresence(msg);
    else if (t == MsgType::hello)
        receiveHello(msg);
    else if (t == MsgType::state)
        receiveState(msg);
    else
        dispatchToLaterStage(msg);
}

void AppModel::receiveWelcome(const Msg& msg) {
    PartnerInfo partner = m_partner;
    partner.online = msg.partnerOnline.value_or(false);
    setPartner(partner);
    updateLink();
}

void AppModel::receivePresence(const Msg& msg) {
    const bool wasOnline = m_partner.online;
    PartnerInfo partner = m_partner;
    if (!msg.online.value_or(false)) {
        partner.online = false;
        partner.talking = false;
        partner.openMic = false;
        setPartner(partner);
        flushPlayback();
        updateLink();
        if (!wasOnline)
            return;
        // A partner that ended the pairing was already said to be gone, once.
        if (!m_pairingEnded)
            //% "%1 went offline"
            showToast(localized(QT_TRID_NOOP("toast.partnerOffline"), partnerDisplayName()));
        if (m_pttDown)
            releaseTalk();
        setLocked(false);
        updateTransmit();
        return;
    }
    partner.online = true;
    setPartner(partner);
    setCodeUnanswered(false);
    updateLink();
    if (wasOnline)
        return;
    playHaptic(QStringLiteral("connected"));
    //% "%1 is online"
    showToast(localized(QT_TRID_NOOP("toast.partnerOnline"), partnerDisplayName()));
    sendHello();
    sendState();
    // A note sent while the partner's link was silently dead goes out again now, not at our
    // own next connection.
    flushPending();
}

void AppModel::receiveHello(const Msg& msg) {
    PartnerInfo partner = m_partner;
    partner.online = true;
    setCodeUnanswered(false);
    // Whoever says hello in this room is still paired with us: an earlier "bye" did not hold.
    if (m_pairingEnded) {
        m_prefs.remove(QStringLiteral("partnerLeft"));
        setPairingEnded(false);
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
        renamePushToTalkPartner();
    updateLink();
    syncLive();
    partnerOffered(msg);
}

void AppModel::receiveState(const Msg& msg) {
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

    if (partner.mode == AppMode::walkie && partner.talking != wasTalking) {
        if (partner.talking) {
            playHaptic(QStringLiteral("partnerStart"));
            if (m_speakerOn)
                chirp(true);
        } else {
            flushPlayback();
            if (m_speakerOn)
                chirp(false);
        }
    }
    updateLink();
    syncLive();
}

QString AppModel::partnerDisplayName() const {
    //% "Partner"
    return m_partner.name.isEmpty() ? localized(QT_TRID_NOOP("partner.default")) : m_partner.name;
}

bool AppModel::partnerReachable() const {
    return m_link == LinkState::connected && m_partner.online;
}

void AppModel::sendHello() {
    Msg hello(MsgType::hello);
    hello.name = m_myName;
    hello.tz = m_timeZone.identifier();
    sendToPartner(hello);
}

Msg AppModel::stateMessage() const {
    Msg state(MsgType::state);
    state.mic = m_transmitting;
    state.open = m_mode == AppMode::together ? m_openMic : false;
    state.mode = rawValue(m_mode);
    state.spk = m_speakerOn;
    const double level = m_battery.level();
    // Halves away from zero: 0.125 is sent as 13.
    if (level >= 0)
        state.battery = std::llround(level * 100.0);
    const Battery::State batteryState = m_battery.state();
    state.charging =
        batteryState == Battery::State::charging || batteryState == Battery::State::full;
    state.micMode = rawValue(m_activeMicMode.value_or(m_desiredMicMode));
    if (const std::optional<QDateTime> expiry = installExpiry())
        state.exp = double(expiry->toMSecsSinceEpoch()) / 1000.0;
    return state;
}

void AppModel::sendState() {
    if (m_link == LinkState::offline)
        return;
    // Handed to the client even while it is not connected; it then sends nothing.
    sendToPartner(stateMessage());
}

} // namespace amarel

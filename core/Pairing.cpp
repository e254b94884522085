// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Making and ending a pairing, join links, and connecting to the relay with the pairing's
// secret.
#include "core/Pairing.h"

#include "core/Characters.h"
#include "core/Encryption.h"
#include "core/FreshId.h"
#include "core/Localized.h"
#include "core/Settings.h"
#include "link/RelayClient.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace amarel {
namespace {

const QString secretName = QStringLiteral("secret");
const QString keyCode = QStringLiteral("code");
const QString keyRole = QStringLiteral("role");
const QString keyPartnerLeft = QStringLiteral("partnerLeft");
constexpr Milliseconds joinWaitLimit{120'000};

QString makeSecret() {
    // Two random UUIDs, upper-case hexadecimal, without hyphens: 64 characters.
    QString secret;
    for (int i = 0; i < 2; ++i)
        secret += QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return secret.remove(QLatin1Char('-'));
}

} // namespace

Pairing::Pairing(Services services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_prefs(services.prefs)
    , m_secrets(services.secrets)
    , m_bundle(services.bundle)
    , m_timeZone(services.timeZone)
    , m_relay(services.relay)
    , m_haptics(services.haptics)
    , m_settings(services.settings)
    , m_encryption(services.encryption) {
    // Initial values only: nothing is written back.
    m_code = m_prefs.string(keyCode).value_or(QString());
    m_role = m_prefs.string(keyRole).value_or(QString());
    m_paired = !m_code.isEmpty();
    m_partner.name = m_prefs.string(QStringLiteral("partnerName")).value_or(QString());
    m_partner.tz = m_prefs.string(QStringLiteral("partnerTZ"));
    m_ended = m_paired && m_prefs.flag(keyPartnerLeft);
}

Pairing::~Pairing() = default;

void Pairing::run(const std::function<void()>& effect) {
    if (effect)
        effect();
}

void Pairing::toast(const QString& text) {
    if (effects.toast)
        effects.toast(text);
}

void Pairing::pair(const QString& code, const QString& role) {
    const QString secret = makeSecret();
    m_prefs.setString(keyCode, code);
    m_prefs.setString(keyRole, role);
    // The keyring may first ask for a password: the pairing goes on meanwhile, and the store
    // gives the secret on its way to whoever reads it.
    const quint64 write = ++m_secretWrite;
    setSavingSecret(true);
    QPointer<Pairing> self(this);
    m_secrets.writeLater(secretName, secret, [self, write](bool stored) {
        if (!self || self->m_secretWrite != write)
            return;
        self->setSavingSecret(false);
        if (self->effects.secretStored)
            self->effects.secretStored(stored);
    });
    setCode(code);
    setRole(role);
    setPaired(true);
    setPendingJoinCode(QString());
    if (effects.paired)
        effects.paired(role);
}

void Pairing::unpair() {
    // Every talk state ends first, so nothing of it carries over to a new pairing; the
    // partner still hears that we stopped.
    run(effects.leaving);
    // The partner learns that nobody is left in the room (kept by the relay while it is away);
    // it leaves before the connection closes.
    if (m_relay.isConnected() && !m_ended) {
        Msg bye(MsgType::bye);
        bye.id = freshId();
        bye.store = true;
        m_encryption.send(bye);
    }
    // When the connection was open the client first reports its loss (partner offline).
    m_relay.stop();
    setLinkProblem({});
    if (m_secretRetry)
        m_secretRetry->stop();
    m_secretBackoff = 1.0;
    for (const char* key : {"code", "role", "partnerName", "partnerTZ", "partnerLeft"})
        m_prefs.remove(QString::fromLatin1(key));
    setEnded(false);
    if (m_joinWait)
        m_joinWait->stop();
    setCodeUnanswered(false);
    // Also a write still in flight: the store keeps nothing of it.
    ++m_secretWrite;
    setSavingSecret(false);
    m_secrets.remove(secretName);
    run(effects.left);
    setPartner(PartnerInfo());
    setCode(QString());
    setRole(QString());
    setPaired(false);
    m_started = false;
    setLink(LinkState::Offline);
}

void Pairing::receiveBye(const Msg& msg) {
    // Acknowledged like a note, so that a relay that kept it lets it go.
    if (msg.id && !msg.id->isEmpty())
        m_encryption.acknowledge(*msg.id);
    if (m_ended)
        return;
    m_prefs.setBoolean(keyPartnerLeft, true);
    setEnded(true);
    //% "%1 ended the pairing"
    toast(localized(QT_TRID_NOOP("toast.pairingEnded"), partnerDisplayName()));
}

void Pairing::watchJoinedCode() {
    // Only the joiner waits on someone else's code: the creator knows it made it.
    if (m_role != QLatin1String("b") || !m_partner.name.isEmpty())
        return;
    if (!m_joinWait) {
        m_joinWait = m_clock.createTimer();
        m_joinWait->setSingleShot(true);
        QPointer<Pairing> self(this);
        m_joinWait->setCallback([self] {
            if (self && self->m_paired && self->m_partner.name.isEmpty() && !self->m_partner.online)
                self->setCodeUnanswered(true);
        });
    }
    m_joinWait->start(joinWaitLimit);
}

void Pairing::handle(const QString& urlText) {
    // QUrl lower-cases schemes; the scheme must be exactly "amarel" as written.
    const qsizetype colon = urlText.indexOf(QLatin1Char(':'));
    if (colon <= 0 || QStringView(urlText).left(colon) != u"amarel")
        return;
    handle(QUrl(urlText));
}

void Pairing::handle(const QUrl& url) {
    if (url.scheme() != QLatin1String("amarel"))
        return;
    const QUrlQuery query(url);
    if (query.isEmpty())
        return;
    // The first "code" item; QUrlQuery keeps items in order.
    const auto items = query.queryItems(QUrl::FullyDecoded);
    const auto it = std::find_if(items.begin(), items.end(), [](const auto& item) {
        return item.first == QLatin1String("code");
    });
    if (it == items.end() || it->second.isEmpty())
        return;
    const QString normalized = normalize(it->second);
    if (characterCount(normalized) == codeLength && !m_paired)
        setPendingJoinCode(normalized);
}

void Pairing::connectToPartner() {
    m_started = true;
    connectRelay();
    // Also when the address was refused: the link then shows connecting until the next start.
    setLink(LinkState::Connecting);
}

void Pairing::retryNow() {
    if (m_started && m_paired)
        m_relay.kick();
}

void Pairing::connectRelay() {
    if (m_secretRetry)
        m_secretRetry->stop();
    const QJsonValue placeholder = m_bundle.value(QStringLiteral("AmarelPlaceholderHost"));
    // The secret is read only once the address is known to be usable.
    const QString serverURL = m_settings.serverURL();
    const QString trimmed = serverURL.trimmed();
    const QString host = placeholder.isString() ? placeholder.toString() : QString();
    setLinkProblem({});
    QString addressProblem = serverAddressProblem(trimmed);
    if (addressProblem.isEmpty() && !host.isEmpty() && trimmed.contains(host))
        addressProblem = localized(QT_TRID_NOOP("server.invalid"));
    if (!addressProblem.isEmpty()) {
        //% "The relay address is not valid. Check it in the settings."
        toast(localized(QT_TRID_NOOP("toast.badServer")));
        setLinkProblem(addressProblem);
        return;
    }
    const std::optional<QString> secret = readSecretMigrating(m_secrets, m_prefs, secretName);
    if (!secret && m_secrets.lastReadFailed()) {
        // Without the secret the relay refuses us: wait for the keyring instead.
        retrySecretLater();
        return;
    }
    m_secretBackoff = 1.0;
    if (const auto url = relayURL(serverURL, host, m_code, m_role, secret.value_or(QString())))
        m_relay.start(*url);
    else
        //% "The relay address is not valid. Check it in the settings."
        toast(localized(QT_TRID_NOOP("toast.badServer")));
}

void Pairing::retrySecretLater() {
    if (!std::exchange(m_toldKeyring, true))
        //% "The keyring is locked or not answering. Amarel connects as soon as it can read the "
        //% "pairing secret."
        toast(localized(QT_TRID_NOOP("toast.keyringLocked")));
    if (!m_secretRetry) {
        m_secretRetry = m_clock.createTimer();
        m_secretRetry->setSingleShot(true);
        QPointer<Pairing> self(this);
        m_secretRetry->setCallback([self] {
            if (self && self->m_started)
                self->connectRelay();
        });
    }
    const double delay = m_secretBackoff;
    m_secretBackoff = std::min(m_secretBackoff * 2.0, RelayClient::kMaxBackoff);
    m_secretRetry->start(Milliseconds(qint64(delay * 1000.0)));
}

void Pairing::setPaired(bool paired) {
    if (std::exchange(m_paired, paired) != paired)
        emit pairedChanged();
}

void Pairing::setCode(const QString& code) {
    if (std::exchange(m_code, code) != code)
        emit codeChanged();
}

void Pairing::setRole(const QString& role) {
    if (std::exchange(m_role, role) != role)
        emit roleChanged();
}

void Pairing::setPendingJoinCode(const QString& code) {
    if (m_pendingJoinCode.isNull() == code.isNull() && m_pendingJoinCode == code)
        return;
    m_pendingJoinCode = code;
    emit pendingJoinCodeChanged();
}

void Pairing::setEnded(bool ended) {
    if (std::exchange(m_ended, ended) != ended)
        emit endedChanged();
}

void Pairing::setCodeUnanswered(bool unanswered) {
    if (std::exchange(m_codeUnanswered, unanswered) != unanswered)
        emit codeUnansweredChanged();
}

void Pairing::setSavingSecret(bool saving) {
    if (std::exchange(m_savingSecret, saving) != saving)
        emit savingSecretChanged();
}

} // namespace amarel

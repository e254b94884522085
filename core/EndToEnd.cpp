// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/EndToEnd.h"

#include "crypto/Sealing.h"
#include "platform/Preferences.h"
#include "platform/SecretStore.h"

#include <QJsonObject>
#include <QLoggingCategory>

namespace amarel {
namespace {

Q_LOGGING_CATEGORY(lcE2E, "amarel.e2e")

const QString identityName = QStringLiteral("identity");
const QString ownKeyPref = QStringLiteral("ownKey");
const QString partnerKeyPref = QStringLiteral("partnerKey");
const QString newKeyPref = QStringLiteral("partnerNewKey");
const QString offersPref = QStringLiteral("partnerOffers");
const QString sealsPref = QStringLiteral("partnerSeals");
const QString clearPref = QStringLiteral("sendClear");

QByteArray keyFromText(const QString& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == e2e::keyBytes ? decoded.decoded : QByteArray();
}

QString keyText(const QByteArray& key) {
    return QString::fromLatin1(key.toBase64());
}

// The partner's key when its hello offers a version this device speaks.
QByteArray offeredKey(const Msg& hello) {
    if (!hello.e2e)
        return {};
    const QJsonValue v = hello.e2e->value(QLatin1String("v"));
    const QJsonValue pk = hello.e2e->value(QLatin1String("pk"));
    if (!v.isDouble() || v.toDouble() != e2e::version || !pk.isString())
        return {};
    return keyFromText(pk.toString());
}

// What may come unsealed even while both sides seal: the relay's own messages and the hello
// that carries the offer. A sealed one of these is refused.
bool alwaysClear(MsgType type) {
    return isRelayOwnType(type) || type == MsgType::hello;
}

} // namespace

EndToEnd::EndToEnd(Preferences& prefs, SecretStore& secrets, bool enabled)
    : m_prefs(prefs)
    , m_secrets(secrets)
    , m_enabled(enabled) {}

void EndToEnd::load(const QString& role) {
    m_role = role;
    m_identity.reset();
    m_keys.reset();
    m_ownKey = keyFromText(m_prefs.string(ownKeyPref).value_or(QString()));
    m_partnerKey = keyFromText(m_prefs.string(partnerKeyPref).value_or(QString()));
    m_newKey = keyFromText(m_prefs.string(newKeyPref).value_or(QString()));
    m_partnerOffers = m_prefs.flag(offersPref);
    m_partnerSeals = m_prefs.flag(sealsPref);
    m_clearAllowed = m_prefs.flag(clearPref);
}

void EndToEnd::create() {
    m_identity.reset();
    m_keys.reset();
    m_ownKey.clear();
    m_prefs.remove(ownKeyPref);
    if (m_enabled)
        makeIdentity();
}

void EndToEnd::makeIdentity() const {
    // Used while the keyring may still ask for a password; the store gives the secret half on
    // its way to whoever reads it.
    const e2e::Identity fresh = e2e::Identity::generate();
    m_identity = fresh;
    m_keys.reset();
    m_ownKey = fresh.publicKey();
    m_prefs.setString(ownKeyPref, keyText(m_ownKey));
    const quint64 write = ++m_identityWrite;
    const std::weak_ptr<int> life = m_life;
    m_secrets.writeLater(identityName, fresh.secretText(), [this, life, write](bool stored) {
        if (stored || !life.lock() || m_identityWrite != write)
            return;
        // A key that cannot be kept would change at every start: better none at all (the next
        // start tries again).
        m_identity.reset();
        m_keys.reset();
        m_ownKey.clear();
        m_prefs.remove(ownKeyPref);
        if (identityDropped)
            identityDropped();
    });
}

bool EndToEnd::ready() const {
    if (!m_enabled)
        return false;
    if (!m_identity) {
        const std::optional<QString> stored = m_secrets.read(identityName);
        if (!stored) {
            // A pairing made before this device had encryption gets its identity now.
            if (!m_secrets.lastReadFailed() && m_ownKey.isEmpty())
                makeIdentity();
            if (!m_identity)
                return false;
        } else if (auto identity = e2e::Identity::fromSecretText(*stored)) {
            m_identity = *identity;
            if (m_ownKey != identity->publicKey()) {
                m_ownKey = identity->publicKey();
                m_prefs.setString(ownKeyPref, keyText(m_ownKey));
            }
        } else {
            return false;
        }
    }
    if (!m_keys)
        deriveKeys();
    return true;
}

void EndToEnd::forget(bool secretToo) {
    // An identity still on its way to the store is forgotten too.
    ++m_identityWrite;
    // Each keyring call may wait for a keyring that does not answer: none that is not needed.
    if (secretToo)
        m_secrets.remove(identityName);
    for (const QString& key :
         {ownKeyPref, partnerKeyPref, newKeyPref, offersPref, sealsPref, clearPref})
        m_prefs.remove(key);
    m_identity.reset();
    m_keys.reset();
    m_ownKey.clear();
    m_partnerKey.clear();
    m_newKey.clear();
    m_partnerOffers = false;
    m_partnerSeals = false;
    m_clearAllowed = false;
}

void EndToEnd::deriveKeys() const {
    m_keys.reset();
    if (m_identity && !m_partnerKey.isEmpty())
        m_keys = e2e::SessionKeys::agree(*m_identity, m_partnerKey, m_role == QLatin1String("a"));
}

EndToEnd::Change EndToEnd::partnerHello(const Msg& hello) {
    if (!ready())
        return Change::none;
    const bool wasOn = on();
    const bool wasSealing = sealing();
    const QByteArray key = offeredKey(hello);
    if (key.isEmpty()) {
        setPartnerOffers(false);
        return wasSealing ? Change::stopped : Change::none;
    }
    if (m_partnerKey.isEmpty()) {
        m_partnerKey = key;
        m_prefs.setString(partnerKeyPref, keyText(key));
        deriveKeys();
    } else if (key != m_partnerKey) {
        // Never taken silently: the person decides after comparing safety numbers. Until
        // then everything stays sealed under the pinned key, which the partner we know reads.
        const bool news = key != m_newKey;
        m_newKey = key;
        m_prefs.setString(newKeyPref, keyText(key));
        setPartnerOffers(true);
        return news ? Change::keyChanged : Change::none;
    } else if (!m_newKey.isEmpty()) {
        // The partner offers the pinned key again: the other one was not its own.
        m_newKey.clear();
        m_prefs.remove(newKeyPref);
    }
    setPartnerOffers(true);
    if (wasOn || !on())
        return Change::none;
    // Allowing the clear was for that one stop; the next one asks again.
    if (m_clearAllowed)
        setClearAllowed(false);
    return Change::started;
}

void EndToEnd::setPartnerOffers(bool offers) {
    m_partnerOffers = offers;
    m_prefs.setBoolean(offersPref, offers);
    // A partner that stopped must show again that it seals before its clear is refused.
    if (!offers)
        setPartnerSeals(false);
}

void EndToEnd::setPartnerSeals(bool seals) {
    if (m_partnerSeals == seals)
        return;
    m_partnerSeals = seals;
    m_prefs.setBoolean(sealsPref, seals);
}

void EndToEnd::setClearAllowed(bool allowed) {
    m_clearAllowed = allowed;
    m_prefs.setBoolean(clearPref, allowed);
}

bool EndToEnd::trustNewKey(const QString& newNumber) {
    // The number names the key: one that changed again since it was shown is not taken.
    if (m_newKey.isEmpty() || newNumber != newSafetyNumber())
        return false;
    m_partnerKey = std::exchange(m_newKey, QByteArray());
    m_prefs.setString(partnerKeyPref, keyText(m_partnerKey));
    m_prefs.remove(newKeyPref);
    setPartnerOffers(true);
    deriveKeys();
    return true;
}

QString EndToEnd::safetyNumber() const {
    if (m_ownKey.isEmpty() || m_partnerKey.isEmpty())
        return {};
    return e2e::safetyNumber(m_ownKey, m_partnerKey);
}

QString EndToEnd::newSafetyNumber() const {
    if (m_ownKey.isEmpty() || m_newKey.isEmpty())
        return {};
    return e2e::safetyNumber(m_ownKey, m_newKey);
}

std::optional<Msg> EndToEnd::outgoing(const Msg& msg) const {
    if (msg.type() == MsgType::hello) {
        Msg hello = msg;
        if (ready())
            hello.e2e = QJsonObject{{QStringLiteral("v"), e2e::version},
                                    {QStringLiteral("pk"), keyText(m_identity->publicKey())}};
        return hello;
    }
    if (sealing()) {
        // What the relay keeps waits for the person's decision on a changed key: the partner
        // may no longer read the pinned key, and an unread note would be acknowledged as lost.
        if (keyChanged() && msg.store.value_or(false))
            return std::nullopt;
        // Never in the clear while sealing and the keyring does not answer.
        if (!ready() || !m_keys)
            return std::nullopt;
        return e2e::sealMessage(*m_keys, msg);
    }
    // A partner that stopped offering gets nothing in the clear until the person allows it.
    if (stopped() && !m_clearAllowed)
        return std::nullopt;
    return msg;
}

QByteArray EndToEnd::outgoingFrame(const QByteArray& frame) const {
    if (sealing())
        return ready() && m_keys ? e2e::sealFrame(*m_keys, frame) : QByteArray();
    if (stopped() && !m_clearAllowed)
        return {};
    return frame;
}

std::optional<Msg> EndToEnd::readable(const Msg& msg) const {
    if (!msg.enc) {
        if (refusesClear() && !alwaysClear(msg.type()))
            return std::nullopt;
        return msg;
    }
    // Opened with the pinned key even while a changed one waits: the partner we know may
    // still be the one writing.
    if (alwaysClear(msg.type()) || !ready() || !m_keys)
        return std::nullopt;
    return e2e::openMessage(*m_keys, msg);
}

std::optional<QByteArray> EndToEnd::readableFrame(const QByteArray& frame) const {
    if (!e2e::isSealedFrame(frame)) {
        if (refusesClear())
            return std::nullopt;
        return frame;
    }
    if (!ready() || !m_keys)
        return std::nullopt;
    return e2e::openFrame(*m_keys, frame);
}

EndToEnd::Incoming EndToEnd::incoming(const Msg& msg) {
    std::optional<Msg> inner = readable(msg);
    if (!inner) {
        refuse(msg.enc ? "sealed message that does not open" : "unsealed message", msg.type());
        return {Verdict::refused, msg};
    }
    if (!msg.enc)
        return {Verdict::clear, std::move(*inner)};
    setPartnerSeals(true);
    return {Verdict::opened, std::move(*inner)};
}

std::optional<QByteArray> EndToEnd::incomingFrame(const QByteArray& frame) {
    const bool sealed = e2e::isSealedFrame(frame);
    std::optional<QByteArray> clear = readableFrame(frame);
    if (!clear)
        refuse(sealed ? "sealed frame that does not open" : "unsealed frame", MsgType::unknown);
    else if (sealed)
        setPartnerSeals(true);
    return clear;
}

void EndToEnd::refuse(const char* what, MsgType type) {
    ++m_refused;
    // Counted without contents: the type only when it is one of ours.
    const QLatin1StringView name = msgTypeName(type);
    qCInfo(lcE2E, "refused a %s%s%s (%d so far)", what, name.isEmpty() ? "" : " of type ",
           name.isEmpty() ? "" : name.data(), m_refused);
}

} // namespace amarel

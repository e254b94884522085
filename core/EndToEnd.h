// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "crypto/Identity.h"
#include "protocol/Msg.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace amarel {

class Preferences;
class SecretStore;

// Encryption with the partner: this device's identity key, the partner's pinned key, and what
// may go out sealed, in the clear or not at all. Knows nothing of the model.
class EndToEnd {
public:
    EndToEnd(Preferences& prefs, SecretStore& secrets, bool enabled);
    EndToEnd(const EndToEnd&) = delete;
    EndToEnd& operator=(const EndToEnd&) = delete;

    // The store could keep the identity made for this pairing nowhere: it was dropped, and
    // what was offered under it no longer holds.
    std::function<void()> identityDropped;

    // Switched off by the build or the bundle: nothing is offered, sealed or opened.
    bool enabled() const { return m_enabled; }
    // Reads what is kept of the pairing (role "a" or "b"). The identity's secret half is read
    // from the secure store only when first needed (a keyring call may block).
    void load(const QString& role);
    // Makes and stores a fresh identity (at pairing). It is used at once, while the store may
    // still wait for the keyring; once the store says it kept it nowhere, it is dropped.
    void create();
    // Forgets the identity, the partner's key and every choice (leaving a pairing); the
    // stored secret half too unless it is about to be replaced.
    void forget(bool secretToo = true);

    enum class Change { none, started, stopped, keyChanged };
    // What the partner's "hello" offered, pinned on first use.
    Change partnerHello(const Msg& hello);

    // Messages and frames to the partner go out sealed, under the pinned key: the partner's
    // last hello offered encryption (with the pinned key or, while the person decides, another).
    bool sealing() const {
        return m_enabled && !m_ownKey.isEmpty() && !m_partnerKey.isEmpty() && m_partnerOffers;
    }
    // Sealing, and no changed key waits for a decision: the lock.
    bool on() const { return sealing() && m_newKey.isEmpty(); }
    // The partner once offered encryption and its last hello did not: nothing goes to it in
    // the clear (notes, state, talk) unless the person allows it.
    bool stopped() const { return m_enabled && !m_partnerKey.isEmpty() && !sealing(); }
    bool keyChanged() const { return !m_newKey.isEmpty(); }
    // Both sides seal: besides sealing, something the partner sealed under the pinned key
    // opened here since it last offered. Then only hellos and the relay's own messages may
    // come unsealed; any other message and every unsealed frame is refused.
    bool refusesClear() const { return sealing() && m_partnerSeals; }
    bool clearAllowed() const { return m_clearAllowed; }
    void setClearAllowed(bool allowed);
    // Pins the changed key the partner now offers, when `newNumber` is the safety number it
    // gives (the one the person compared); false, and nothing changes, otherwise.
    bool trustNewKey(const QString& newNumber);
    // "" until the partner's key is pinned.
    QString safetyNumber() const;
    // The safety number the changed key would give; "" while none waits.
    QString newSafetyNumber() const;

    // The message as it goes to the relay; nothing when it must wait.
    std::optional<Msg> outgoing(const Msg& msg) const;
    // Empty when the frame must not go.
    QByteArray outgoingFrame(const QByteArray& frame) const;

    enum class Verdict { clear, opened, refused };
    struct Incoming {
        Verdict verdict;
        Msg msg;
    };
    Incoming incoming(const Msg& msg);
    // Nothing for a sealed frame that does not open.
    std::optional<QByteArray> incomingFrame(const QByteArray& frame);
    // The same readings without counting: nothing for what would be refused.
    std::optional<Msg> readable(const Msg& msg) const;
    std::optional<QByteArray> readableFrame(const QByteArray& frame) const;
    // Messages and frames refused since the start: sealed ones that do not open, unsealed
    // ones while refusesClear().
    int refused() const { return m_refused; }

private:
    // The identity and the keys, read on first use; false while the store cannot give them.
    bool ready() const;
    void makeIdentity() const;
    void deriveKeys() const;
    void refuse(const char* what, MsgType type);
    void setPartnerOffers(bool offers);
    void setPartnerSeals(bool seals);

    Preferences& m_prefs;
    SecretStore& m_secrets;
    bool m_enabled;
    QString m_role;
    mutable std::optional<e2e::Identity> m_identity;
    // The public half of this device's identity, kept in the preferences (it is no secret).
    mutable QByteArray m_ownKey;
    QByteArray m_partnerKey;
    QByteArray m_newKey;
    bool m_partnerOffers = false;
    bool m_partnerSeals = false;
    bool m_clearAllowed = false;
    mutable std::optional<e2e::SessionKeys> m_keys;
    int m_refused = 0;
    // Names the latest identity write; an answer to an earlier one is about a dropped identity.
    mutable quint64 m_identityWrite = 0;
    // Answers of the store reach this only while it lives.
    std::shared_ptr<int> m_life = std::make_shared<int>();
};

} // namespace amarel

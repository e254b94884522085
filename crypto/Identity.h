// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

namespace amarel::e2e {

inline constexpr qsizetype keyBytes = 32;

// The long-term X25519 key pair of this device for one pairing. The secret half is wiped when
// the object goes away and only leaves it as text for the secure store.
class Identity {
public:
    static Identity generate();
    // Nothing when the text is not the Base64 of a 32-byte secret.
    static std::optional<Identity> fromSecretText(const QString& text);

    Identity(const Identity& other);
    Identity& operator=(const Identity& other);
    ~Identity();

    QByteArray publicKey() const;
    // Base64 of the secret half, for the secure store only.
    QString secretText() const;

private:
    Identity() = default;
    friend class SessionKeys;
    std::array<unsigned char, keyBytes> m_public{};
    std::array<unsigned char, keyBytes> m_secret{};
};

// One direction key each way, agreed from the two identities: the device of role "a" takes
// the client side of the exchange, the one of role "b" the server side. The same every time
// for the same two keys, so stored messages stay readable after any reconnection.
class SessionKeys {
public:
    // Nothing when the partner's key is not a usable public key.
    static std::optional<SessionKeys> agree(const Identity& own, QByteArrayView partnerKey,
                                            bool clientSide);
    SessionKeys(const SessionKeys& other);
    SessionKeys& operator=(const SessionKeys& other);
    ~SessionKeys();

    const unsigned char* receiving() const { return m_rx.data(); }
    const unsigned char* sending() const { return m_tx.data(); }

private:
    SessionKeys() = default;
    std::array<unsigned char, keyBytes> m_rx{};
    std::array<unsigned char, keyBytes> m_tx{};
};

// Six groups of five digits from both public keys, the same on both devices whatever their
// order, for the two people to compare by voice.
QString safetyNumber(QByteArrayView ownKey, QByteArrayView partnerKey);

} // namespace amarel::e2e

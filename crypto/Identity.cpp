// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "crypto/Identity.h"

#include <sodium.h>

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace amarel::e2e {
namespace {

// Every public entry point below calls this before touching libsodium, and qFatal stops the
// process instead of carrying on without working cryptography.
void ensureSodium() {
    // Idempotent and thread-safe; it fails only without a usable random source.
    if (sodium_init() < 0)
        qFatal("libsodium cannot start");
}

} // namespace

Identity Identity::generate() {
    ensureSodium();
    Identity id;
    // Both halves come from libsodium's random source in one call, so a fresh Identity never has
    // an all-zero public key left over from its initialiser.
    crypto_kx_keypair(id.m_public.data(), id.m_secret.data());
    return id;
}

std::optional<Identity> Identity::fromSecretText(const QString& text) {
    ensureSodium();
    auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // With AbortOnBase64DecodingErrors, any invalid character fails the decode, and a valid text
    // of the wrong length is refused too: only 32 decoded bytes (44 characters with one '=') are
    // accepted.
    if (!decoded || decoded.decoded.size() != keyBytes)
        return std::nullopt;
    Identity id;
    std::memcpy(id.m_secret.data(), decoded.decoded.constData(), keyBytes);
    // Once the secret is copied into the identity, the decoded buffer is wiped.
    sodium_memzero(decoded.decoded.data(), size_t(decoded.decoded.size()));
    // The public half of a kx key pair is the X25519 base point times the secret.
    if (crypto_scalarmult_base(id.m_public.data(), id.m_secret.data()) != 0)
        return std::nullopt;
    return id;
}

Identity::Identity(const Identity& other) = default;
Identity& Identity::operator=(const Identity& other) = default;

// Only the secret is wiped; each copy made by the defaulted copy operations holds its own secret
// and wipes it when it goes.
Identity::~Identity() {
    sodium_memzero(m_secret.data(), m_secret.size());
}

QByteArray Identity::publicKey() const {
    return QByteArray(reinterpret_cast<const char*>(m_public.data()), keyBytes);
}

QString Identity::secretText() const {
    QByteArray raw(reinterpret_cast<const char*>(m_secret.data()), keyBytes);
    QString text = QString::fromLatin1(raw.toBase64());
    // The intermediate raw bytes are wiped, but the returned Base64 text still carries the secret
    // and belongs to the caller.
    sodium_memzero(raw.data(), size_t(raw.size()));
    return text;
}

std::optional<SessionKeys> SessionKeys::agree(const Identity& own, QByteArrayView partnerKey,
                                              bool clientSide) {
    ensureSodium();
    // libsodium reads exactly keyBytes bytes from the peer pointer, so a shorter or longer key
    // must be refused before the cast.
    if (partnerKey.size() != keyBytes)
        return std::nullopt;
    const auto* peer = reinterpret_cast<const unsigned char*>(partnerKey.data());
    SessionKeys keys;
    const int rc =
        clientSide ? crypto_kx_client_session_keys(keys.m_rx.data(), keys.m_tx.data(),
                                                   own.m_public.data(), own.m_secret.data(), peer)
                   : crypto_kx_server_session_keys(keys.m_rx.data(), keys.m_tx.data(),
                                                   own.m_public.data(), own.m_secret.data(), peer);
    // A nonzero result means the partner key yields no usable shared secret, and no keys are
    // handed out.
    if (rc != 0)
        return std::nullopt;
    return keys;
}

SessionKeys::SessionKeys(const SessionKeys& other) = default;
SessionKeys& SessionKeys::operator=(const SessionKeys& other) = default;

SessionKeys::~SessionKeys() {
    sodium_memzero(m_rx.data(), m_rx.size());
    sodium_memzero(m_tx.data(), m_tx.size());
}

QString safetyNumber(QByteArrayView ownKey, QByteArrayView partnerKey) {
    ensureSodium();
    QByteArrayView first = ownKey;
    QByteArrayView second = partnerKey;
    // The keys are put in byte order so that both devices hash the same sequence and get the same
    // digits.
    if (std::lexicographical_compare(second.begin(), second.end(), first.begin(), first.end()))
        std::swap(first, second);
    static constexpr char label[] = "amarel-safety-number-v1";
    unsigned char digest[30];
    crypto_generichash_state state;
    // The result is an unkeyed 30-byte generic hash, five bytes for each of the six groups.
    crypto_generichash_init(&state, nullptr, 0, sizeof digest);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(label),
                              sizeof label - 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(first.data()),
                              size_t(first.size()));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(second.data()),
                              size_t(second.size()));
    crypto_generichash_final(&state, digest, sizeof digest);
    QStringList groups;
    for (int g = 0; g < 6; ++g) {
        quint64 value = 0;
        // Five bytes are read big-endian into a 40-bit value, and the remainder modulo 100000 is
        // zero-padded: a remainder of 1234 becomes "01234".
        for (int k = 0; k < 5; ++k)
            value = (value << 8) | digest[g * 5 + k];
        groups.append(QStringLiteral("%1").arg(value % 100000, 5, 10, QLatin1Char('0')));
    }
    return groups.join(QLatin1Char(' '));
}

} // namespace amarel::e2e

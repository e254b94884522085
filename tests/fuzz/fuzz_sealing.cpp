// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What a relay can hand to the opener: sealed messages and frames of any bytes, under keys of
// any pair (a partner key from the input too). The first bytes choose the keys and the shape.
//
// Byte 0: the shape. Byte 1: own identity (low 2 bits), partner (bits 2-4: one of the known
// identities, or 4 and up: the next 32 input bytes as its public key), side (bit 5).
#include "crypto/Sealing.h"
#include "protocol/AudioFrame.h"

#include <QJsonObject>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sodium.h>

using namespace amarel;
using namespace amarel::e2e;

namespace {

// Says which promise broke before stopping.
[[noreturn]] void broken(int line) {
    std::fprintf(stderr, "broken at line %d\n", line);
    std::abort();
}
#define check(condition) ((condition) ? void() : broken(__LINE__))

constexpr int kIdentities = 4;

const std::array<Identity, kIdentities>& identities() {
    static const std::array<Identity, kIdentities> all = [] {
        auto make = [](char fill) {
            return *Identity::fromSecretText(
                QString::fromLatin1(QByteArray(keyBytes, fill).toBase64()));
        };
        return std::array<Identity, kIdentities>{make('\x01'), make('\x42'), make('\x7f'),
                                                 make('\xfe')};
    }();
    return all;
}

// Agreeing costs two scalar multiplications; the same pair comes back often while mutating.
std::optional<SessionKeys> agreeCached(int own, const QByteArray& partnerKey, bool clientSide) {
    static std::map<QByteArray, std::optional<SessionKeys>> cache;
    const QByteArray key = char(own) + QByteArray(1, char(clientSide)) + partnerKey;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    if (cache.size() > 4096)
        cache.clear();
    auto keys = SessionKeys::agree(identities()[own], partnerKey, clientSide);
    cache.emplace(key, keys);
    return keys;
}

// The associated data as the sealer binds it, so that the input can be sealed here as any
// bytes at all and reach what the opener does after the tag is good.
QByteArray messageData(const Msg& outer) {
    QByteArray ad("amarel-msg-v1");
    ad += '\0';
    ad += outer.t.toUtf8();
    ad += '\0';
    ad += outer.id ? "1" + outer.id->toUtf8() : QByteArray("0");
    ad += '\0';
    ad += outer.store ? (*outer.store ? "t" : "f") : "-";
    return ad;
}

QByteArray sealRaw(const unsigned char* key, QByteArrayView plain, const QByteArray& ad) {
    QByteArray box(nonceBytes + plain.size() + tagBytes, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(out, nonceBytes);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + nonceBytes, nullptr, reinterpret_cast<const unsigned char*>(plain.data()),
        size_t(plain.size()), reinterpret_cast<const unsigned char*>(ad.data()), size_t(ad.size()),
        nullptr, out, key);
    return box;
}

void checkOpened(const std::optional<Msg>& inner, const Msg& outer) {
    if (!inner)
        return;
    // What opens is bound to what the relay saw: same type and id, no second layer.
    check(inner->t == outer.t && inner->id == outer.id);
    check(!inner->enc && !inner->e2e);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int shape = data[0] % 6;
    const int own = data[1] & 3;
    const int partnerChoice = (data[1] >> 2) & 7;
    const bool clientSide = (data[1] & 0x20) != 0;
    data += 2;
    size -= 2;

    QByteArray partnerKey;
    const bool knownPartner = partnerChoice < kIdentities;
    if (knownPartner) {
        partnerKey = identities()[partnerChoice].publicKey();
    } else {
        if (size < size_t(keyBytes))
            return 0;
        partnerKey = QByteArray(reinterpret_cast<const char*>(data), keyBytes);
        data += keyBytes;
        size -= keyBytes;
    }
    const auto keys = agreeCached(own, partnerKey, clientSide);
    if (!keys)
        return 0;
    // The partner's side of the same pair, when its secret is known here.
    std::optional<SessionKeys> theirs;
    if (knownPartner)
        theirs = agreeCached(partnerChoice, identities()[own].publicKey(), !clientSide);
    const QByteArrayView rest(reinterpret_cast<const char*>(data), qsizetype(size));

    switch (shape) {
    case 0: { // A whole outer message from the relay.
        const auto outer = Msg::decode(rest);
        if (outer)
            checkOpened(openMessage(*keys, *outer), *outer);
        break;
    }
    case 1: { // Any inner bytes, sealed under the partner's key for a chosen outer message.
        if (!theirs || rest.size() < 2)
            break;
        const qsizetype split = qsizetype(quint8(rest[0])) % rest.size();
        const auto outer = Msg::decode(rest.sliced(1, split > 0 ? split - 1 : 0));
        if (!outer)
            break;
        Msg sealed = *outer;
        const QByteArray box = sealRaw(theirs->sending(), rest.sliced(split), messageData(*outer));
        sealed.enc = QString::fromLatin1(box.toBase64());
        checkOpened(openMessage(*keys, sealed), sealed);
        break;
    }
    case 2: { // A message sealed by the partner opens as itself, and altered does not.
        if (!theirs)
            break;
        auto inner = Msg::decode(rest);
        if (!inner || inner->enc || inner->e2e)
            break;
        const Msg outer = sealMessage(*theirs, *inner);
        const auto opened = openMessage(*keys, outer);
        check(opened.has_value());
        const auto expected = Msg::decode(inner->encode());
        check(expected && *opened == *expected);
        Msg moved = outer;
        moved.id =
            outer.id ? std::optional<QString>() : std::optional<QString>(QStringLiteral("x"));
        check(!openMessage(*keys, moved));
        Msg flipped = outer;
        QByteArray box = QByteArray::fromBase64(outer.enc->toLatin1());
        box[box.size() - 1] = char(box[box.size() - 1] ^ 1);
        flipped.enc = QString::fromLatin1(box.toBase64());
        check(!openMessage(*keys, flipped));
        // Sealed for the other direction, it does not open here either.
        check(!openMessage(*theirs, outer) || own == partnerChoice);
        break;
    }
    case 3: { // A frame from the relay.
        const auto frame = openFrame(*keys, rest);
        if (frame) {
            check(isSealedFrame(rest));
            check(frame->size() == rest.size() - nonceBytes - tagBytes);
            check(!isSealedFrame(*frame));
        }
        break;
    }
    case 4: { // Any records sealed by the partner under a chosen header.
        if (!theirs || rest.size() < AudioFrame::headerSize)
            break;
        const QByteArrayView header = rest.first(AudioFrame::headerSize);
        QByteArray ad("amarel-frame-v1");
        ad += '\0';
        ad += header.toByteArray();
        const QByteArray box = sealRaw(theirs->sending(), rest.sliced(AudioFrame::headerSize), ad);
        const QByteArray sealed = header.toByteArray() + box;
        const auto frame = openFrame(*keys, sealed);
        check(frame.has_value() == isSealedFrame(sealed));
        if (frame) {
            QByteArray expected = rest.toByteArray();
            expected[1] = char(quint8(expected[1]) & ~sealedCodecBit);
            check(*frame == expected);
        }
        break;
    }
    case 5: { // A frame sealed by the partner opens as itself, and altered does not.
        if (!theirs)
            break;
        const QByteArray sealed = sealFrame(*theirs, rest);
        if (rest.size() < AudioFrame::headerSize) {
            check(sealed.isEmpty());
            break;
        }
        const auto frame = openFrame(*keys, sealed);
        check(frame.has_value() == (quint8(rest[0]) == AudioFrame::marker));
        if (!frame)
            break;
        QByteArray expected = rest.toByteArray();
        expected[1] = char(quint8(expected[1]) & ~sealedCodecBit);
        check(*frame == expected);
        QByteArray altered = sealed;
        const qsizetype at = quint8(rest[rest.size() - 1]) % altered.size();
        altered[at] = char(altered[at] ^ 0x10);
        // The sealed bit itself may be flipped away: then it is no sealed frame at all.
        check(!openFrame(*keys, altered));
        break;
    }
    }
    return 0;
}

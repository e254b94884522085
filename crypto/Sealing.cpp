// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "crypto/Sealing.h"

#include "protocol/AudioFrame.h"

#include <sodium.h>

namespace amarel::e2e {
namespace {

// libsodium takes unsigned char pointers; these two helpers only reinterpret the Qt buffers and
// copy nothing.
const uchar* bytes(QByteArrayView view) {
    return reinterpret_cast<const uchar*>(view.data());
}
uchar* bytes(QByteArray& array) {
    return reinterpret_cast<uchar*>(array.data());
}

// Domain label, then the clear fields in a form that cannot be read two ways.
QByteArray messageData(const Msg& outer) {
    QByteArray ad("amarel-msg-v1");
    ad += '\0';
    ad += outer.t.toUtf8();
    ad += '\0';
    // A present id is written as "1" plus its text and an absent one as "0", so an empty id ("1")
    // and no id ("0") give different associated data; store becomes "t", "f" or "-" for true,
    // false or absent.
    ad += outer.id ? "1" + outer.id->toUtf8() : QByteArray("0");
    ad += '\0';
    ad += outer.store ? (*outer.store ? "t" : "f") : "-";
    return ad;
}

QByteArray frameData(QByteArrayView header) {
    // The header has a fixed length in both callers, so no separator is needed after it.
    QByteArray ad("amarel-frame-v1");
    ad += '\0';
    ad += header.toByteArray();
    return ad;
}

QByteArray freshNonce() {
    // libsodium's randombytes_buf fills all 24 bytes; XChaCha20's nonce is long enough to be drawn
    // at random for every message.
    QByteArray nonce(nonceBytes, Qt::Uninitialized);
    randombytes_buf(nonce.data(), size_t(nonceBytes));
    return nonce;
}

} // namespace

namespace detail {

Msg sealMessageWithNonce(const SessionKeys& keys, const Msg& inner, QByteArrayView nonce) {
    Q_ASSERT(nonce.size() == nonceBytes);
    // Only the relay-visible fields are copied; enc is filled in after encryption, and messageData
    // reads none but t, id and store.
    Msg outer(inner.t);
    outer.id = inner.id;
    outer.store = inner.store;
    const QByteArray plain = inner.encode();
    const QByteArray ad = messageData(outer);
    // Layout is nonce, ciphertext, tag: a 100-byte encoded inner message gives a 140-byte box
    // before base64.
    QByteArray box(nonceBytes + plain.size() + tagBytes, Qt::Uninitialized);
    std::copy_n(nonce.data(), nonceBytes, box.data());
    unsigned long long written = 0;
    // The ciphertext and tag are written after the nonce, which is read from the start of the same
    // box; the output length is not used.
    crypto_aead_xchacha20poly1305_ietf_encrypt(bytes(box) + nonceBytes, &written, bytes(plain),
                                               size_t(plain.size()), bytes(ad), size_t(ad.size()),
                                               nullptr, bytes(box), keys.sending());
    outer.enc = QString::fromLatin1(box.toBase64());
    return outer;
}

QByteArray sealFrameWithNonce(const SessionKeys& keys, QByteArrayView frame, QByteArrayView nonce) {
    Q_ASSERT(nonce.size() == nonceBytes);
    constexpr qsizetype h = AudioFrame::headerSize;
    if (frame.size() < h)
        return {};
    const QByteArrayView records = frame.sliced(h);
    // Layout is header, nonce, ciphertext, tag: a frame with 200 bytes of records after the header
    // grows by 40 bytes.
    QByteArray out(h + nonceBytes + records.size() + tagBytes, Qt::Uninitialized);
    std::copy_n(frame.data(), h, out.data());
    // The sealed bit is set before the associated data is taken from this copy, so the data covers
    // the marked header, the same bytes openFrame sees on arrival.
    out[1] = char(quint8(out[1]) | sealedCodecBit);
    const QByteArray ad = frameData(QByteArrayView(out).first(h));
    std::copy_n(nonce.data(), nonceBytes, out.data() + h);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        bytes(out) + h + nonceBytes, &written, bytes(records), size_t(records.size()), bytes(ad),
        size_t(ad.size()), nullptr, bytes(out) + h, keys.sending());
    return out;
}

} // namespace detail

Msg sealMessage(const SessionKeys& keys, const Msg& inner) {
    return detail::sealMessageWithNonce(keys, inner, freshNonce());
}

std::optional<Msg> openMessage(const SessionKeys& keys, const Msg& outer) {
    // A message without enc was never sealed and cannot be opened.
    if (!outer.enc)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(outer.enc->toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& box = decoded.decoded;
    // Base64 errors abort decoding; a box shorter than nonce plus tag (40 bytes) cannot hold a
    // valid seal, while exactly 40 opens to an empty plaintext.
    if (!decoded || box.size() < nonceBytes + tagBytes)
        return std::nullopt;
    // The associated data is rebuilt from the received clear fields, so any change to t, id or
    // store on the way makes decryption fail.
    const QByteArray ad = messageData(outer);
    QByteArray plain(box.size() - nonceBytes - tagBytes, Qt::Uninitialized);
    unsigned long long length = 0;
    // The ciphertext with its tag starts after the 24-byte nonce; the nonce pointer is the box
    // start, and the receiving key is the peer's sending key.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            bytes(plain), &length, nullptr, bytes(box) + nonceBytes,
            size_t(box.size() - nonceBytes), bytes(ad), size_t(ad.size()), bytes(box),
            keys.receiving()) != 0)
        return std::nullopt;
    std::optional<Msg> inner = Msg::decode(plain);
    // The inner message must repeat the outer t and id and must not itself carry enc or e2e; store
    // is not compared.
    if (!inner || inner->t != outer.t || inner->id != outer.id || inner->enc || inner->e2e)
        return std::nullopt;
    return inner;
}

bool isSealedFrame(QByteArrayView frame) {
    // A frame counts as sealed only when it is at least a header long, starts with the frame
    // marker and has the sealed bit on its codec byte.
    return frame.size() >= AudioFrame::headerSize && quint8(frame[0]) == AudioFrame::marker &&
           (quint8(frame[1]) & sealedCodecBit) != 0;
}

QByteArray sealFrame(const SessionKeys& keys, QByteArrayView frame) {
    if (frame.size() < AudioFrame::headerSize)
        return {};
    return detail::sealFrameWithNonce(keys, frame, freshNonce());
}

std::optional<QByteArray> openFrame(const SessionKeys& keys, QByteArrayView sealed) {
    constexpr qsizetype h = AudioFrame::headerSize;
    // Needs the header plus 40 bytes; shorter input or a clear frame gives nothing.
    if (!isSealedFrame(sealed) || sealed.size() < h + nonceBytes + tagBytes)
        return std::nullopt;
    const QByteArray ad = frameData(sealed.first(h));
    // The output is 40 bytes shorter than the input; the header is copied and the sealed bit
    // cleared, while the associated data above keeps the bit, as when sealing.
    QByteArray out(sealed.size() - nonceBytes - tagBytes, Qt::Uninitialized);
    std::copy_n(sealed.data(), h, out.data());
    out[1] = char(quint8(out[1]) & ~sealedCodecBit);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            bytes(out) + h, &length, nullptr, bytes(sealed) + h + nonceBytes,
            size_t(sealed.size() - h - nonceBytes), bytes(ad), size_t(ad.size()), bytes(sealed) + h,
            keys.receiving()) != 0)
        return std::nullopt;
    return out;
}

} // namespace amarel::e2e

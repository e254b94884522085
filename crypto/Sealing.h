// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "crypto/Identity.h"
#include "protocol/Msg.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace amarel::e2e {

// The only version of the scheme; an offer of another version is not taken up.
inline constexpr int version = 1;
inline constexpr qsizetype nonceBytes = 24;
inline constexpr qsizetype tagBytes = 16;
// Set on the codec byte of a sealed frame; no codec id uses it.
inline constexpr quint8 sealedCodecBit = 0x80;

// XChaCha20-Poly1305 with a fresh random nonce per message. The outer message keeps only what
// the relay needs (`t`, `id`, `store`); those are bound to the ciphertext as associated data,
// so the relay can neither change them nor move the ciphertext under another id or type.
Msg sealMessage(const SessionKeys& keys, const Msg& inner);
// The inner message, or nothing when it does not open with these keys, was altered, or its
// own `t` and `id` differ from the outer ones.
std::optional<Msg> openMessage(const SessionKeys& keys, const Msg& outer);

// The frame's header stays (codec byte with the sealed bit) followed by the nonce and the
// sealed packet records: 40 bytes more than the clear frame. The header is associated data.
// Empty for an input shorter than a frame header.
QByteArray sealFrame(const SessionKeys& keys, QByteArrayView frame);
// The clear frame, or nothing when it is not a sealed frame or does not open.
std::optional<QByteArray> openFrame(const SessionKeys& keys, QByteArrayView sealed);
bool isSealedFrame(QByteArrayView frame);

namespace detail {
// The two above with the nonce given (nonceBytes long) instead of drawn, so that tests can
// check fixed bytes. Never for traffic: a nonce used twice under one key gives both away.
Msg sealMessageWithNonce(const SessionKeys& keys, const Msg& inner, QByteArrayView nonce);
QByteArray sealFrameWithNonce(const SessionKeys& keys, QByteArrayView frame, QByteArrayView nonce);
} // namespace detail

} // namespace amarel::e2e

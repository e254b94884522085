#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the known-answer vectors of tst_sealing from first principles, apart from libsodium:
X25519 and BLAKE2b-512 for the session keys (as crypto_kx derives them), HChaCha20 written out
here and the IETF ChaCha20-Poly1305 of python3-cryptography for XChaCha20-Poly1305, and the
wire layout of a sealed message and a sealed frame spelled out byte by byte."""
import base64
import hashlib
import json
import struct

from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305
from cryptography.hazmat.primitives.serialization import Encoding, PublicFormat


def rotl(v, n):
    return ((v << n) & 0xFFFFFFFF) | (v >> (32 - n))


def quarter(s, a, b, c, d):
    s[a] = (s[a] + s[b]) & 0xFFFFFFFF; s[d] = rotl(s[d] ^ s[a], 16)
    s[c] = (s[c] + s[d]) & 0xFFFFFFFF; s[b] = rotl(s[b] ^ s[c], 12)
    s[a] = (s[a] + s[b]) & 0xFFFFFFFF; s[d] = rotl(s[d] ^ s[a], 8)
    s[c] = (s[c] + s[d]) & 0xFFFFFFFF; s[b] = rotl(s[b] ^ s[c], 7)


def hchacha20(key, nonce16):
    s = list(struct.unpack("<4I", b"expand 32-byte k") + struct.unpack("<8I", key) +
             struct.unpack("<4I", nonce16))
    for _ in range(10):
        quarter(s, 0, 4, 8, 12); quarter(s, 1, 5, 9, 13)
        quarter(s, 2, 6, 10, 14); quarter(s, 3, 7, 11, 15)
        quarter(s, 0, 5, 10, 15); quarter(s, 1, 6, 11, 12)
        quarter(s, 2, 7, 8, 13); quarter(s, 3, 4, 9, 14)
    return struct.pack("<8I", *(s[0:4] + s[12:16]))


def xchacha20poly1305(key, nonce24, plain, ad):
    sub = hchacha20(key, nonce24[:16])
    return ChaCha20Poly1305(sub).encrypt(b"\0\0\0\0" + nonce24[16:], plain, ad)


# The published HChaCha20 and XChaCha20-Poly1305 examples (draft-irtf-cfrg-xchacha).
assert hchacha20(bytes(range(32)), bytes.fromhex("000000090000004a0000000031415927")).hex() == \
    "82413b4227b27bfed30e42508a877d73a0f9e4d58a74a853c12ec41326d3ecdc"
_sunscreen = (b"Ladies and Gentlemen of the class of '99: If I could offer you only one tip "
              b"for the future, sunscreen would be it.")
assert xchacha20poly1305(bytes(range(0x80, 0xA0)), bytes(range(0x40, 0x58)), _sunscreen,
                         bytes.fromhex("50515253c0c1c2c3c4c5c6c7"))[-16:].hex() == \
    "c0875924c1c7987947deafd8780acf49"


def raw_public(private):
    return private.public_key().public_bytes(Encoding.Raw, PublicFormat.Raw)


# Two fixed identities: "a" takes the client side of the exchange, "b" the server side.
secret_a = bytes(range(0x01, 0x21))
secret_b = bytes(range(0xA1, 0xC1))
priv_a = X25519PrivateKey.from_private_bytes(secret_a)
priv_b = X25519PrivateKey.from_private_bytes(secret_b)
pub_a, pub_b = raw_public(priv_a), raw_public(priv_b)
shared = priv_a.exchange(priv_b.public_key())
keys = hashlib.blake2b(shared + pub_a + pub_b, digest_size=64).digest()
a_receives, a_sends = keys[:32], keys[32:]

print("secret a (base64)", base64.b64encode(secret_a).decode())
print("secret b (base64)", base64.b64encode(secret_b).decode())
print("public a", pub_a.hex())
print("public b", pub_b.hex())

# A note sealed by a: the outer message keeps t, id and store, bound as associated data.
note_id = "0F1E2D3C-0000-4000-8000-000000000001"
inner = b'{"id":"' + note_id.encode() + b'","store":true,"t":"note","text":"meet me at 8"}'
msg_nonce = bytes(range(0x30, 0x48))
msg_ad = b"amarel-msg-v1\0" + b"note" + b"\0" + b"1" + note_id.encode() + b"\0" + b"t"
box = msg_nonce + xchacha20poly1305(a_sends, msg_nonce, inner, msg_ad)
outer = (b'{"enc":"' + base64.b64encode(box) + b'","id":"' + note_id.encode() +
         b'","store":true,"t":"note"}')
print("message inner", inner.decode())
print("message box", box.hex())
print("message outer", outer.decode())

# An audio frame sealed by a: marker, codec with the sealed bit, sequence, nonce, sealed records.
clear_frame = bytes([0xA1, 0x01, 0x01, 0x02]) + bytes([0x00, 0x03, 0xDE, 0xAD, 0xBE]) + \
    bytes([0x00, 0x02, 0xEF, 0x01])
frame_nonce = bytes(range(0x60, 0x78))
sealed_header = bytes([0xA1, 0x81, 0x01, 0x02])
frame_ad = b"amarel-frame-v1\0" + sealed_header
sealed_frame = sealed_header + frame_nonce + \
    xchacha20poly1305(a_sends, frame_nonce, clear_frame[4:], frame_ad)
print("frame clear", clear_frame.hex())
print("frame sealed", sealed_frame.hex())

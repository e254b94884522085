// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>

namespace amarel {

// The vocabulary of `Msg::t`. A name outside the table reads as `unknown`, which receivers
// ignore; spelling a type through this enumeration turns a typo into a compile error.
enum class MsgType {
    unknown,
    welcome,
    presence,
    hello,
    state,
    note,
    voice,
    ack,
    stored,
    nudge,
    touch,
    pttToken,
    // The partner unpaired: this room has no one to talk to any more.
    bye,
};

// The wire name; empty for `unknown`.
QLatin1StringView msgTypeName(MsgType type);
MsgType msgTypeFromName(QStringView name);
MsgType msgTypeFromName(QByteArrayView utf8);

// Types only the relay produces; a member never speaks them.
constexpr bool isRelayOwnType(MsgType type) {
    return type == MsgType::welcome || type == MsgType::presence || type == MsgType::stored;
}

// The liveness words: plain text messages, not `Msg` values.
inline constexpr QLatin1StringView kPingText{"ping"};
inline constexpr QLatin1StringView kPongText{"pong"};

} // namespace amarel

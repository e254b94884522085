// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol/MsgType.h"

#include <array>
#include <utility>

namespace amarel {
namespace {

// The array size must match the number of entries. `unknown` has no entry, so no name ever maps to
// it except by falling through the lookups below.
constexpr std::array<std::pair<MsgType, QLatin1StringView>, 12> kNames{{
    {MsgType::welcome, QLatin1StringView("welcome")},
    {MsgType::presence, QLatin1StringView("presence")},
    {MsgType::hello, QLatin1StringView("hello")},
    {MsgType::state, QLatin1StringView("state")},
    {MsgType::note, QLatin1StringView("note")},
    {MsgType::voice, QLatin1StringView("voice")},
    {MsgType::ack, QLatin1StringView("ack")},
    {MsgType::stored, QLatin1StringView("stored")},
    {MsgType::nudge, QLatin1StringView("nudge")},
    {MsgType::touch, QLatin1StringView("touch")},
    {MsgType::pttToken, QLatin1StringView("pttToken")},
    {MsgType::bye, QLatin1StringView("bye")},
}};

} // namespace

// A linear scan over the table; for `unknown`, which has no entry, an empty view is returned.
QLatin1StringView msgTypeName(MsgType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type)
            return name;
    }
    return {};
}

// Matching is exact and case-sensitive, so "Hello" or "hello " read as unknown.
MsgType msgTypeFromName(QStringView name) {
    for (const auto& [value, known] : kNames) {
        if (name == known)
            return value;
    }
    return MsgType::unknown;
}

MsgType msgTypeFromName(QByteArrayView utf8) {
    // Every known name is ASCII, so a byte comparison is exact.
    for (const auto& [value, known] : kNames) {
        // Compares raw bytes with no UTF-8 decoding.
        if (utf8 == QByteArrayView(known.data(), known.size()))
            return value;
    }
    return MsgType::unknown;
}

} // namespace amarel

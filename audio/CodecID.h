// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <optional>

namespace amarel {

// The codec byte of every audio frame.
enum class CodecID : quint8 { opus = 1, mulaw = 2 };

inline std::optional<CodecID> codecFromRaw(quint8 raw) {
    switch (raw) {
    case quint8(CodecID::opus):
        return CodecID::opus;
    case quint8(CodecID::mulaw):
        return CodecID::mulaw;
    default:
        return std::nullopt;
    }
}

inline quint8 rawValue(CodecID codec) {
    return quint8(codec);
}

} // namespace amarel

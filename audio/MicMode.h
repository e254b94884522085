// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>

namespace amarel {

namespace MicModes {
Q_NAMESPACE
// Stored in preferences and sent to the partner by rawValue(); QML names it MicMode.
enum class Value { WideSpectrum, VoiceIsolation, Standard };
Q_ENUM_NS(Value)
} // namespace MicModes

using MicMode = MicModes::Value;

inline QString rawValue(MicMode mode) {
    switch (mode) {
    case MicMode::WideSpectrum:
        return QStringLiteral("wideSpectrum");
    case MicMode::VoiceIsolation:
        return QStringLiteral("voiceIsolation");
    case MicMode::Standard:
        return QStringLiteral("standard");
    }
    return {};
}

inline std::optional<MicMode> micModeFromRaw(QStringView raw) {
    if (raw == u"wideSpectrum")
        return MicMode::WideSpectrum;
    if (raw == u"voiceIsolation")
        return MicMode::VoiceIsolation;
    if (raw == u"standard")
        return MicMode::Standard;
    return std::nullopt;
}

} // namespace amarel

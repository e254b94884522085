#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace amarel {

// Stored in preferences and sent to the partner as the case names.
enum class MicMode { wideSpectrum, voiceIsolation, standard };

inline QString rawValue(MicMode mode) {
    switch (mode) {
    case MicMode::wideSpectrum:
        return QStringLiteral("wideSpectrum");
    case MicMode::voiceIsolation:
        return QStringLiteral("voiceIsolation");
    case MicMode::standard:
        return QStringLiteral("standard");
    }
    return {};
}

inline std::optional<MicMode> micModeFromRaw(QStringView raw) {
    if (raw == u"wideSpectrum")
        return MicMode::wideSpectrum;
    if (raw == u"voiceIsolation")
        return MicMode::voiceIsolation;
    if (raw == u"standard")
        return MicMode::standard;
    return std::nullopt;
}

} // namespace amarel

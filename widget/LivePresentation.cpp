// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/LivePresentation.h"

#include "shared/MicModeLabel.h"
#include "shared/theme/Palette.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace amarel::live {

QRgb toneColor(Tone tone) {
    // Tone::Ok, like any value outside the listed cases, falls through to kOk.
    switch (tone) {
    case Tone::Text:
        return Palette::kText;
    case Tone::Muted:
        return Palette::kMuted;
    case Tone::Accent:
        return Palette::kAccent;
    case Tone::Accent2:
        return Palette::kAccent2;
    case Tone::Violet:
        return Palette::kViolet;
    case Tone::Ok:
        break;
    }
    return Palette::kOk;
}

// Checked in priority order: partner talking, me talking, together while the partner is online,
// online alone, offline; for example, when both are talking the result is live.partnerTalking.
const char* statusLineKey(const State& state) {
    if (state.partnerTalking)
        return "live.partnerTalking";
    if (state.meTalking)
        return "live.meTalking";
    if (state.partnerOnline && state.together)
        return "live.together";
    if (state.partnerOnline)
        return "live.walkie";
    return "live.offline";
}

QString statusLine(const State& state) {
    return qtTrId(statusLineKey(state));
}

Tone statusTone(const State& state) {
    // Only the partner talking is highlighted; every other status is muted.
    return state.partnerTalking ? Tone::Violet : Tone::Muted;
}

Mark compactLeading(const State& state) {
    if (state.partnerTalking)
        return {QStringLiteral("waveform"), Tone::Violet};
    return {QStringLiteral("heart.fill"), Tone::Accent};
}

// Without a mic or together mark, the empty symbol draws the online dot in its tone.
Mark compactTrailing(const State& state) {
    if (state.meTalking)
        return {QStringLiteral("mic.fill"), Tone::Accent};
    if (state.together)
        return {QStringLiteral("moon.stars.fill"), Tone::Accent2};
    return {QString(), onlineDotTone(state)};
}

Mark minimal(const State& state) {
    // The minimal presentation reuses the compact leading mark.
    return compactLeading(state);
}

QString avatarLetter(const QString& partnerName) {
    // Grapheme boundaries keep a letter together with its combining marks, or a multi-unit emoji,
    // whole where left(1) would split them.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, partnerName);
    const qsizetype end = finder.toNextBoundary();
    // An empty name yields no positive boundary.
    if (end <= 0)
        return QString();
    return partnerName.left(end).toUpper();
}

QString batteryText(const State& state) {
    // A negative level means none has been reported; 57 gives "57%".
    if (state.partnerBattery < 0)
        return QString();
    return QString::number(state.partnerBattery) + QLatin1Char('%');
}

Tone onlineDotTone(const State& state) {
    return state.partnerOnline ? Tone::Ok : Tone::Muted;
}

QString micModeSymbol(const QString& rawValue) {
    if (rawValue == QLatin1String("wideSpectrum"))
        return QStringLiteral("waveform");
    if (rawValue == QLatin1String("voiceIsolation"))
        return QStringLiteral("person.wave.2.fill");
    // Any other value, including an empty one, gets the plain mic.
    return QStringLiteral("mic.fill");
}

MicLabel myMicLabel(const State& state) {
    return {qtTrId("common.you") + QStringLiteral(": ") + MicModeLabel::shortLabel(state.myMicMode),
            micModeSymbol(state.myMicMode)};
}

MicLabel partnerMicLabel(const State& state, const QString& partnerName) {
    // A default MicLabel, with empty title and symbol.
    if (state.partnerMicMode.isEmpty())
        return {};
    return {partnerName + QStringLiteral(": ") + MicModeLabel::shortLabel(state.partnerMicMode),
            micModeSymbol(state.partnerMicMode)};
}

Action heartbeatAction() {
    return {"live.heartbeat", QStringLiteral("heart.fill"), Tone::Accent};
}

Action speakerAction(const State& state) {
    // The action names what pressing it does: with the speaker on, it mutes.
    if (state.speakerOn)
        return {"live.mute", QStringLiteral("speaker.slash.fill"), Tone::Violet};
    return {"live.unmute", QStringLiteral("speaker.wave.2.fill"), Tone::Violet};
}

QString notificationBody(const State& state, const QString& partnerName) {
    // For example "<status>\nYou: Wide · Sam: Voice", or without the part after the dot while the
    // partner has no mode.
    QString mics = myMicLabel(state).title;
    const MicLabel partner = partnerMicLabel(state, partnerName);
    if (!partner.title.isEmpty())
        mics += QStringLiteral(" · ") + partner.title;
    return statusLine(state) + QLatin1Char('\n') + mics;
}

} // namespace amarel::live

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/AmarelActivityAttributes.h"

#include <QRgb>
#include <QString>

// What the live activity shows, decided from the record alone; the card, the tray item and
// the notification only lay out these answers.
namespace amarel::live {

using State = AmarelActivityAttributes::ContentState;

// Palette members the activity uses.
enum class Tone { Text, Muted, Accent, Accent2, Violet, Ok };
QRgb toneColor(Tone tone);

// A symbol by name in a tone; an empty symbol is a filled dot.
struct Mark {
    QString symbol;
    Tone tone = Tone::Muted;
    bool operator==(const Mark&) const = default;
};

struct MicLabel {
    QString title; // "You: Wide", "Sam: Voice"
    QString symbol;
    bool operator==(const MicLabel&) const = default;
};

struct Action {
    const char* key; // the text's localization key
    QString symbol;
    Tone tint;
};

const char* statusLineKey(const State& state);
QString statusLine(const State& state);
Tone statusTone(const State& state);

Mark compactLeading(const State& state);
Mark compactTrailing(const State& state);
Mark minimal(const State& state);

// The first character a person sees, upper-cased; empty for an empty name.
QString avatarLetter(const QString& partnerName);

// "57%", or empty while the partner has not reported a level.
QString batteryText(const State& state);
Tone onlineDotTone(const State& state);

QString micModeSymbol(const QString& rawValue);
MicLabel myMicLabel(const State& state);
// Empty title while the partner has not reported a mode.
MicLabel partnerMicLabel(const State& state, const QString& partnerName);

Action heartbeatAction();
Action speakerAction(const State& state);

// The notification's body: the status line, then the microphone modes row as text.
QString notificationBody(const State& state, const QString& partnerName);

} // namespace amarel::live

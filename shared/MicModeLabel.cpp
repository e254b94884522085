// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/MicModeLabel.h"

#include <QCoreApplication>
#include <array>

namespace amarel {
namespace {

// The ids are literal here so that the translation tools find them with their texts.
const std::array<MicModeLabel::Entry, 3> table{{
    {"wideSpectrum",
     //% "Wide Spectrum"
     QT_TRID_NOOP("mic.wide"),
     //% "Wide"
     QT_TRID_NOOP("mic.wide.short"), "waveform",
     //% "Every sound of the room, as it is"
     QT_TRID_NOOP("mic.wide.blurb")},
    {"voiceIsolation",
     //% "Voice Isolation"
     QT_TRID_NOOP("mic.voice"),
     //% "Voice"
     QT_TRID_NOOP("mic.voice.short"), "person.wave.2.fill",
     //% "Your voice only, the room left out"
     QT_TRID_NOOP("mic.voice.blurb")},
    {"standard",
     //% "Standard"
     QT_TRID_NOOP("mic.standard"),
     //% "Standard"
     QT_TRID_NOOP("mic.standard.short"), "mic.fill",
     //% "The usual voice processing"
     QT_TRID_NOOP("mic.standard.blurb")},
}};

const MicModeLabel::Entry* find(const QString& rawValue) {
    for (const MicModeLabel::Entry& entry : table)
        if (rawValue == QLatin1String(entry.rawValue))
            return &entry;
    return nullptr;
}

const MicModeLabel::Entry& findOrStandard(const QString& rawValue) {
    const MicModeLabel::Entry* entry = find(rawValue);
    return entry ? *entry : table.back();
}

} // namespace

std::span<const MicModeLabel::Entry> MicModeLabel::entries() {
    return table;
}

QString MicModeLabel::shortLabel(const QString& rawValue) {
    const Entry* entry = find(rawValue);
    return entry ? qtTrId(entry->shortTitleId) : QString(QChar(0x2014));
}

QString MicModeLabel::title(const QString& rawValue) {
    return qtTrId(findOrStandard(rawValue).titleId);
}

QString MicModeLabel::symbol(const QString& rawValue) {
    return QString::fromLatin1(findOrStandard(rawValue).symbol);
}

QString MicModeLabel::blurb(const QString& rawValue) {
    return qtTrId(findOrStandard(rawValue).blurbId);
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <span>

namespace amarel::MicModeLabel {

// The microphone modes as people see them, by raw value (how they are stored and sent), so
// that both the program and the live activity record show them alike. The one table of them.

struct Entry {
    const char* rawValue;
    const char* titleId;
    const char* shortTitleId; // "short" is a keyword in C++
    const char* symbol;
    const char* blurbId;
};

// In the order the screens offer them.
std::span<const Entry> entries();

// The localized texts and the symbol of a mode; the em dash (for the labels) or the standard
// mode's symbol and texts for an empty or unknown value.
QString shortLabel(const QString& rawValue);
QString title(const QString& rawValue);
QString symbol(const QString& rawValue);
QString blurb(const QString& rawValue);

} // namespace amarel::MicModeLabel

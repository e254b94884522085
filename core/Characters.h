// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace amarel {

// Characters as a person counts them: grapheme clusters, so a cut never splits an emoji or
// a letter from its accent.
qsizetype characterCount(const QString& text);
QString leftCharacters(const QString& text, qsizetype count);
// The same, then cut further to at most `maxUtf8Bytes` bytes of UTF-8: one character can be
// made of any number of combining marks. The byte cut falls between characters, or between
// code points when the first character alone is too long.
QString leftCharacters(const QString& text, qsizetype count, qsizetype maxUtf8Bytes);

} // namespace amarel

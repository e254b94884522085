// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace amarel {

// The family that draws emoji in colour.
inline constexpr QLatin1StringView kColorEmojiFamily{"Noto Color Emoji"};

// Text a person wrote, as rich text for a Text or TextEdit: escaped, its line breaks and
// spaces kept, and every run of emoji set in `emojiFamily`. The desktop's sans-serif fonts
// carry monochrome pictures for many emoji, which font fallback would pick before the colour
// font.
QString emojiRichText(const QString& text, QLatin1StringView emojiFamily = kColorEmojiFamily);

} // namespace amarel

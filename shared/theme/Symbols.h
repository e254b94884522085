// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

// Symbol names as the screens know them ("gearshape.fill") mapped to Material Icons code points.
namespace Symbols {
// The glyph as a one-character string, "" for an unknown name.
QString glyph(const QString& name);
// Every name the table knows.
QList<QString> names();
// The font that draws the glyphs, as the system installs it.
inline constexpr const char* kFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
} // namespace Symbols

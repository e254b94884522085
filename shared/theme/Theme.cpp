// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/theme/Theme.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include "shared/theme/Symbols.h"

QString Theme::glyph(const QString& name) {
    return Symbols::glyph(name);
}

void Theme::installFonts() {
    // Without naming it, a monochrome emoji of another installed font can win the fallback.
    QFont font = QGuiApplication::font();
    // The family actually matched: a generic name such as "Sans Serif" would let the emoji font's
    // digits win.
    QStringList families{QFontInfo(font).family()};
    families.append(QStringLiteral("Noto Color Emoji"));
    font.setFamilies(families);
    QGuiApplication::setFont(font);
}

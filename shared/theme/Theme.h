// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "shared/theme/Palette.h"

// The palette, the type scale and the symbol glyphs as seen from QML.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor bg MEMBER m_bg CONSTANT)
    Q_PROPERTY(QColor bg2 MEMBER m_bg2 CONSTANT)
    Q_PROPERTY(QColor card MEMBER m_card CONSTANT)
    Q_PROPERTY(QColor line MEMBER m_line CONSTANT)
    Q_PROPERTY(QColor text MEMBER m_text CONSTANT)
    Q_PROPERTY(QColor muted MEMBER m_muted CONSTANT)
    Q_PROPERTY(QColor accent MEMBER m_accent CONSTANT)
    Q_PROPERTY(QColor accent2 MEMBER m_accent2 CONSTANT)
    Q_PROPERTY(QColor accentDeep MEMBER m_accentDeep CONSTANT)
    Q_PROPERTY(QColor violet MEMBER m_violet CONSTANT)
    Q_PROPERTY(QColor ok MEMBER m_ok CONSTANT)
    Q_PROPERTY(QColor warn MEMBER m_warn CONSTANT)
    Q_PROPERTY(QColor bad MEMBER m_bad CONSTANT)
    Q_PROPERTY(QColor accentGradientEnd MEMBER m_accentGradientEnd CONSTANT)
    Q_PROPERTY(QColor backdropGlow MEMBER m_backdropGlow CONSTANT)
    Q_PROPERTY(QColor logoStart MEMBER m_logoStart CONSTANT)
    Q_PROPERTY(QColor logoEnd MEMBER m_logoEnd CONSTANT)
    Q_PROPERTY(QColor toast MEMBER m_toast CONSTANT)

    // Text styles in logical pixels, in the same order of sizes as the platform's styles.
    Q_PROPERTY(int title3 MEMBER m_title3 CONSTANT)
    Q_PROPERTY(int headline MEMBER m_headline CONSTANT)
    Q_PROPERTY(int body MEMBER m_body CONSTANT)
    Q_PROPERTY(int subheadline MEMBER m_subheadline CONSTANT)
    Q_PROPERTY(int footnote MEMBER m_footnote CONSTANT)
    Q_PROPERTY(int caption MEMBER m_caption CONSTANT)
    Q_PROPERTY(int caption2 MEMBER m_caption2 CONSTANT)
    Q_PROPERTY(QString iconFamily MEMBER m_iconFamily CONSTANT)
    Q_PROPERTY(QString monoFamily MEMBER m_monoFamily CONSTANT)

public:
    using QObject::QObject;

    // The icon font's character for a symbol name, "" when the name is unknown.
    Q_INVOKABLE static QString glyph(const QString& name);

    // Makes the application font prefer colour emoji over another font's monochrome ones.
    static void installFonts();

private:
    // MEMBER with CONSTANT lets QML read each field directly, with no getter or change signal, so
    // a value changed after construction would not reach existing bindings. fromRgba takes the
    // alpha from the top byte of the QRgb, whereas fromRgb would force the colour opaque; each
    // field copies the Palette constant of the same name, so QML and the widget's C++ drawing show
    // the same colours.
    QColor m_bg = QColor::fromRgba(Palette::kBg);
    QColor m_bg2 = QColor::fromRgba(Palette::kBg2);
    QColor m_card = QColor::fromRgba(Palette::kCard);
    QColor m_line = QColor::fromRgba(Palette::kLine);
    QColor m_text = QColor::fromRgba(Palette::kText);
    QColor m_muted = QColor::fromRgba(Palette::kMuted);
    QColor m_accent = QColor::fromRgba(Palette::kAccent);
    QColor m_accent2 = QColor::fromRgba(Palette::kAccent2);
    QColor m_accentDeep = QColor::fromRgba(Palette::kAccentDeep);
    QColor m_violet = QColor::fromRgba(Palette::kViolet);
    QColor m_ok = QColor::fromRgba(Palette::kOk);
    QColor m_warn = QColor::fromRgba(Palette::kWarn);
    QColor m_bad = QColor::fromRgba(Palette::kBad);
    // A new colour needs its constant in Palette, a field here and a Q_PROPERTY line above; a
    // field without its property is invisible to QML.
    QColor m_accentGradientEnd = QColor::fromRgba(Palette::kAccentGradientEnd);
    QColor m_backdropGlow = QColor::fromRgba(Palette::kBackdropGlow);
    QColor m_logoStart = QColor::fromRgba(Palette::kLogoStart);
    QColor m_logoEnd = QColor::fromRgba(Palette::kLogoEnd);
    QColor m_toast = QColor::fromRgba(Palette::kToast);
    // Sizes descend from title3 at 20 to caption2 at 11; headline and body share 17, so only the
    // ordering is kept, not a distinct step between every style. These are logical pixels, which
    // Qt scales by the device pixel ratio when drawing.
    int m_title3 = 20;
    int m_headline = 17;
    int m_body = 17;
    int m_subheadline = 15;
    int m_footnote = 13;
    int m_caption = 12;
    int m_caption2 = 11;
    // Must name the family of the font at Symbols::kFontPath: glyph returns Material Icons code
    // points, which draw as icons only in that font.
    QString m_iconFamily = QStringLiteral("Material Icons");
    // A fixed-width family; if no installed font matches this name, Qt falls back to another.
    QString m_monoFamily = QStringLiteral("DejaVu Sans Mono");
};

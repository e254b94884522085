// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/TrayIconPainter.h"

#include "shared/theme/Palette.h"
#include "shared/theme/Symbols.h"

#include <QFont>
#include <QPainter>

namespace amarel::live {
namespace {

void drawSymbol(QPainter& painter, const QRectF& box, const QString& symbol, Tone tone) {
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(qRound(box.height()));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(toneColor(tone)));
    painter.drawText(box, Qt::AlignCenter, Symbols::glyph(symbol));
}

void drawMark(QPainter& painter, const QRectF& box, const Mark& mark) {
    if (!mark.symbol.isEmpty()) {
        drawSymbol(painter, box, mark.symbol, mark.tone);
        return;
    }
    // The online dot: 8 of the 22 points of a compact slot.
    const qreal dot = box.width() * 0.62;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(toneColor(mark.tone)));
    painter.drawEllipse(QRectF(box.center().x() - dot / 2, box.center().y() - dot / 2, dot, dot));
}

} // namespace

QImage trayIconImage(const State& state, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (size < smallestBadgedSize) {
        drawMark(painter, QRectF(0, 0, size, size), minimal(state));
        return image;
    }
    // The leading symbol fills the slot but the badge's corner; the badge sits on a disc of
    // the window background so that it reads on light and dark panels alike.
    const qreal lead = size * 0.86;
    drawMark(painter, QRectF(0, 0, lead, lead), compactLeading(state));
    const qreal badge = size * 0.5;
    const QRectF badgeBox(size - badge, size - badge, badge, badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(Palette::kBg));
    painter.drawEllipse(badgeBox);
    drawMark(painter, badgeBox.adjusted(badge * 0.08, badge * 0.08, -badge * 0.08, -badge * 0.08),
             compactTrailing(state));
    return image;
}

QIcon trayIcon(const State& state) {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(trayIconImage(state, size)));
    return icon;
}

} // namespace amarel::live

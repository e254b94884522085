// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/widget/CardFixture.h"

#include "shared/theme/Palette.h"
#include "widget/TrayIconPainter.h"

#include <QDir>
#include <QJsonObject>
#include <QPainter>
#include <QQmlEngine>

using namespace amarel;

// Returns the absolute path of AMAREL_SCREENSHOT_DIR, creating it if needed. It returns an empty
// string when the variable is unset or the directory cannot be made.
QString CardFixture::screenshotDir() const {
    const QString dir = qEnvironmentVariable("AMAREL_SCREENSHOT_DIR");
    return dir.isEmpty() || !QDir().mkpath(dir) ? QString() : QDir(dir).absolutePath();
}

// Starts from a base state (partner online, speaker on, both mic modes, battery 80) and overwrites
// it through its JSON form, one key per field entry. It returns nullptr when the merged JSON no
// longer parses as a state.
CardModel* CardFixture::make(const QString& name, const QVariantMap& fields) {
    live::State base;
    base.partnerOnline = true;
    base.speakerOn = true;
    base.myMicMode = QStringLiteral("wideSpectrum");
    base.partnerMicMode = QStringLiteral("voiceIsolation");
    base.partnerBattery = 80;
    QJsonObject json = base.toJson();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        json.insert(it.key(), QJsonValue::fromVariant(it.value()));
    const auto state = live::State::fromJson(json);
    if (!state)
        return nullptr;
    // The model is parented to the fixture, which deletes it. CppOwnership keeps QML's garbage
    // collector from deleting it too.
    auto* model = new CardModel(this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    model->setRecord(name, *state);
    return model;
}

// Paints one sheet of six icon states by eight columns: the four sizes on the dark background,
// then the same four on a light panel.
bool CardFixture::saveTrayIcons(const QString& path) const {
    struct Row {
        const char* label;
        bool online, partnerTalking, meTalking, together;
    };
    const Row rows[] = {
        {"offline", false, false, false, false},  {"walkie, online", true, false, false, false},
        {"together", true, false, false, true},   {"partner talking", true, true, false, false},
        {"me talking", true, false, true, false}, {"both talking", true, true, true, true}};
    const int sizes[] = {64, 32, 22, 16};
    const int rowHeight = 80, labelWidth = 150, cell = 80;
    // Width is 150 + 8 × 80 = 790 px and height is 6 × 80 + 30 = 510 px; the extra 30 px is the
    // header row.
    QImage sheet(labelWidth + 2 * 4 * cell, rowHeight * int(std::size(rows)) + 30,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor::fromRgba(Palette::kBg));
    QPainter painter(&sheet);
    // Dark and light panels: the right half stands for a light tray.
    painter.fillRect(labelWidth + 4 * cell, 0, 4 * cell, sheet.height(), QColor(0xEE, 0xEE, 0xEE));
    painter.setPen(QColor::fromRgba(Palette::kText));
    for (int column = 0; column < 8; ++column) {
        // Header text is the palette's text colour on the dark half and black on the light half.
        painter.setPen(column < 4 ? QColor::fromRgba(Palette::kText) : Qt::black);
        painter.drawText(QRect(labelWidth + column * cell, 4, cell, 20), Qt::AlignCenter,
                         QStringLiteral("%1 px").arg(sizes[column % 4]));
    }
    for (int i = 0; i < int(std::size(rows)); ++i) {
        live::State state;
        state.partnerOnline = rows[i].online;
        state.partnerTalking = rows[i].partnerTalking;
        state.meTalking = rows[i].meTalking;
        state.together = rows[i].together;
        const int top = 30 + i * rowHeight;
        painter.setPen(QColor::fromRgba(Palette::kText));
        painter.drawText(QRect(8, top, labelWidth - 8, rowHeight), Qt::AlignVCenter,
                         QString::fromLatin1(rows[i].label));
        for (int column = 0; column < 8; ++column) {
            const int size = sizes[column % 4];
            const QImage icon = live::trayIconImage(state, size);
            // Each icon is centred in its 80 px cell; a 16 px icon sits 32 px in from the cell's
            // left and from its row's top.
            painter.drawImage(labelWidth + column * cell + (cell - size) / 2,
                              top + (rowHeight - size) / 2, icon);
        }
    }
    painter.end();
    // The image format is chosen from the path's extension; false means the sheet was not written.
    return sheet.save(path);
}

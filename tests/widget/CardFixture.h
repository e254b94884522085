// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widget/CardModel.h"

#include <QObject>
#include <QVariantMap>

// Cards and tray icons in given states, for the card's Qt Quick Test and its screenshots.
class CardFixture : public QObject {
    Q_OBJECT
    // Where screenshots go; empty unless AMAREL_SCREENSHOT_DIR names a directory.
    Q_PROPERTY(QString screenshotDir READ screenshotDir CONSTANT)
public:
    using QObject::QObject;

    QString screenshotDir() const;

    // A card model for `name` and a record whose fields (by their JSON keys) override an
    // online walkie record with the speaker on, both mic modes known and 80 % battery.
    Q_INVOKABLE amarel::CardModel* make(const QString& name, const QVariantMap& fields);
    // One sheet of the tray icon in every compact state at the sizes trays ask for.
    Q_INVOKABLE bool saveTrayIcons(const QString& path) const;
};

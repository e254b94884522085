// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/MicMode.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace amarel {

// The microphone modes as the screens offer them, in order: each with its mode, title, short
// title, symbol and the line that says what it does. Also the same texts for a partner's
// mode by its raw value.
class MicModeList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.microphone.modes")

public:
    enum Role {
        ModeRole = Qt::UserRole + 1,
        TitleRole,
        ShortTitleRole,
        SymbolRole,
        BlurbRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE static QString title(amarel::MicModes::Value mode);
    Q_INVOKABLE static QString shortTitle(amarel::MicModes::Value mode);
    Q_INVOKABLE static QString symbol(amarel::MicModes::Value mode);
    Q_INVOKABLE static QString blurb(amarel::MicModes::Value mode);
    // A partner's mode as it reported it ("" unknown): the em dash as short title, the
    // standard mode's title and symbol.
    Q_INVOKABLE static QString titleOfRaw(const QString& rawValue);
    Q_INVOKABLE static QString shortTitleOfRaw(const QString& rawValue);
    Q_INVOKABLE static QString symbolOfRaw(const QString& rawValue);
};

} // namespace amarel

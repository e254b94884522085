// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/MicModeList.h"

#include "shared/MicModeLabel.h"

namespace amarel {

// The row count is the length of MicModeLabel's entry table; a valid parent asks for children,
// which this flat list never has, so it gets zero.
int MicModeList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(MicModeLabel::entries().size());
}

QVariant MicModeList::data(const QModelIndex& index, int role) const {
    // checkIndex turns away invalid indexes and any with a parent, so the row used below always
    // lies inside the entry table.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MicModeLabel::Entry& entry = MicModeLabel::entries()[size_t(index.row())];
    switch (role) {
    // The entry's raw value is parsed back into a mode; a raw value that does not parse reads as
    // the standard mode.
    case ModeRole:
        // As a number, like every enumeration QML holds.
        return int(micModeFromRaw(QString::fromLatin1(entry.rawValue)).value_or(MicMode::Standard));
    case TitleRole:
        // Titles and blurbs go through qtTrId on every read, so they follow whatever translations
        // are loaded; the symbol is a fixed Latin-1 string.
        return qtTrId(entry.titleId);
    case ShortTitleRole:
        return qtTrId(entry.shortTitleId);
    case SymbolRole:
        return QString::fromLatin1(entry.symbol);
    case BlurbRole:
        return qtTrId(entry.blurbId);
    default:
        return {};
    }
}

QHash<int, QByteArray> MicModeList::roleNames() const {
    return {{ModeRole, "mode"},
            {TitleRole, "title"},
            {ShortTitleRole, "shortTitle"},
            {SymbolRole, "symbol"},
            {BlurbRole, "blurb"}};
}

// Each helper turns the mode into its raw value and asks the same MicModeLabel table the rows
// read.
QString MicModeList::title(MicMode mode) {
    return MicModeLabel::title(rawValue(mode));
}

QString MicModeList::shortTitle(MicMode mode) {
    return MicModeLabel::shortLabel(rawValue(mode));
}

QString MicModeList::symbol(MicMode mode) {
    return MicModeLabel::symbol(rawValue(mode));
}

QString MicModeList::blurb(MicMode mode) {
    return MicModeLabel::blurb(rawValue(mode));
}

// The raw helpers pass a partner's string through unchanged, so an unknown value gets
// MicModeLabel's fallback texts.
QString MicModeList::titleOfRaw(const QString& rawValue) {
    return MicModeLabel::title(rawValue);
}

QString MicModeList::shortTitleOfRaw(const QString& rawValue) {
    return MicModeLabel::shortLabel(rawValue);
}

QString MicModeList::symbolOfRaw(const QString& rawValue) {
    return MicModeLabel::symbol(rawValue);
}

} // namespace amarel

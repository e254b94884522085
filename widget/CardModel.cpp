// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/CardModel.h"

namespace amarel {

CardModel::CardModel(QObject* parent)
    : QObject(parent) {}

void CardModel::setRecord(const QString& partnerName, const live::State& state) {
    // The m_records check makes the first record always emit changed, even when it equals the
    // default name and state.
    if (m_records > 0 && partnerName == m_name && state == m_state)
        return;
    m_name = partnerName;
    m_state = state;
    // Counts only records that differed from the one shown.
    ++m_records;
    emit changed();
}

void CardModel::setPinned(bool pinned) {
    if (pinned == m_pinned)
        return;
    m_pinned = pinned;
    emit pinnedChanged();
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/CodeText.h"

#include "core/AppModel.h"
#include "core/Characters.h"

namespace amarel {

QString displayCode(const QString& code) {
    if (characterCount(code) != 8)
        return code;
    const QString first = leftCharacters(code, 4);
    return first + QLatin1Char('-') + code.mid(first.size());
}

QString joinFieldText(const QString& text) {
    const QString normalized = Pairing::normalize(text);
    if (characterCount(normalized) <= 4)
        return normalized;
    const QString first = leftCharacters(normalized, 4);
    return first + QLatin1Char('-') + normalized.mid(first.size());
}

namespace {

// What an edit put in: `typed` without what it shares with `before` at either end.
QString inserted(const QString& before, const QString& typed) {
    qsizetype head = 0;
    while (head < before.size() && head < typed.size() && before[head] == typed[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < typed.size() - head &&
           before[before.size() - 1 - tail] == typed[typed.size() - 1 - tail])
        ++tail;
    return typed.mid(head, typed.size() - head - tail);
}

// A code being typed: code characters, spaces and hyphens, one character past a full code at
// most (that one is dropped).
bool looksTyped(const QString& text) {
    qsizetype kept = 0;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            ++kept;
        else if (!c.isSpace() && c != QLatin1Char('-') && !c.isMark())
            return false;
    }
    return kept <= 9;
}

} // namespace

JoinFieldEdit joinFieldEdit(const QString& before, const QString& typed) {
    if (looksTyped(typed))
        return {joinFieldText(typed), false};
    QString code = Pairing::findCode(inserted(before, typed));
    if (code.isEmpty())
        code = Pairing::findCode(typed);
    if (code.isEmpty())
        return {before, true};
    return {displayCode(code), false};
}

} // namespace amarel

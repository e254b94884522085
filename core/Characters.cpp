// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Characters.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace amarel {

qsizetype characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString leftCharacters(const QString& text, qsizetype count) {
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        position = finder.toNextBoundary();
        if (position == -1)
            return text;
        ++seen;
    }
    return text.left(position);
}

namespace {

qsizetype utf8Length(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t unit = text[k].unicode();
        if (QChar::isHighSurrogate(unit) && k + 1 < text.size() &&
            QChar::isLowSurrogate(text[k + 1].unicode())) {
            bytes += 4;
            ++k;
        } else {
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

// The longest prefix of whole code points within `maxBytes` bytes of UTF-8.
qsizetype codePointsWithin(QStringView text, qsizetype maxBytes) {
    qsizetype bytes = 0;
    qsizetype k = 0;
    while (k < text.size()) {
        const bool pair =
            text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate();
        const char16_t unit = text[k].unicode();
        const qsizetype size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        k += pair ? 2 : 1;
    }
    return k;
}

} // namespace

QString leftCharacters(const QString& text, qsizetype count, qsizetype maxUtf8Bytes) {
    if (maxUtf8Bytes <= 0)
        return {};
    // Every UTF-16 unit is at least one byte of UTF-8, so nothing past this many units can be
    // kept, and a huge text is not scanned whole. A cluster cut here is too long anyway.
    qsizetype units = std::min(text.size(), maxUtf8Bytes);
    if (units < text.size() && units > 0 && text[units - 1].isHighSurrogate())
        --units;
    const QString head = leftCharacters(text.left(units), count);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        bytes += utf8Length(QStringView(head).sliced(kept, end - kept));
        if (bytes > maxUtf8Bytes)
            break;
        kept = end;
    }
    if (kept == 0)
        kept = codePointsWithin(head, maxUtf8Bytes);
    return head.left(kept);
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace amarel {

// `format` with its %1, %2... replaced by `arguments`; a format without placeholders (a key
// shown as its own fallback) comes back unchanged instead of QString::arg's warning.
inline QString formatted(const QString& format, const QStringList& arguments) {
    QString text = format;
    for (qsizetype i = arguments.size(); i > 0; --i)
        text.replace(QLatin1Char('%') + QString::number(i), arguments[i - 1]);
    return text;
}

} // namespace amarel

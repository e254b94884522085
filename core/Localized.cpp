// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Localized.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace amarel {

QString localized(const char* key) {
    return qtTrId(key);
}

QString localized(const char* key, const QString& argument) {
    const QString format = qtTrId(key);
    // Without a translation the key has no placeholder; QString::arg would warn.
    if (!format.contains(QLatin1String("%1")))
        return format;
    return format.arg(argument);
}

void installTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Falls back to the English texts when the locale has no file of its own.
    if (translator->load(QLocale(), QStringLiteral("amarel"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")) ||
        translator->load(QStringLiteral("amarel_en"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace amarel

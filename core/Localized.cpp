// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Localized.h"

#include "shared/Languages.h"

#include <QLocale>

namespace amarel {

QString localized(const char* key) {
    return qtTrId(key);
}

QString localized(const char* key, const QString& argument) {
    QString format = qtTrId(key);
    // Without a translation the key has no placeholder; QString::arg would warn.
    if (!format.contains(QLatin1String("%1")))
        return format;
    return format.arg(argument);
}

void installTranslations() {
    installLanguage(QStringLiteral("amarel"), QLocale());
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/WidgetTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace amarel {

void installWidgetTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The English texts stand in for a locale without its own file.
    if (translator->load(QLocale(), QStringLiteral("amarel-widget"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")) ||
        translator->load(QStringLiteral("amarel-widget_en"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace amarel

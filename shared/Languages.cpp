// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <QVariant>

namespace amarel {

QString chooseLanguage(const QStringList& uiLanguages, const QStringList& available) {
    for (QString wanted : uiLanguages) {
        wanted.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (available.contains(wanted))
            return wanted;
        QString language = wanted.section(QLatin1Char('_'), 0, 0);
        if (available.contains(language))
            return language;
        for (const QString& file : available)
            if (file.startsWith(language + QLatin1Char('_')))
                return file;
    }
    return QStringLiteral("en");
}

QString installLanguage(const QString& prefix, const QLocale& locale) {
    const QString dir = QStringLiteral(":/i18n");
    QStringList available;
    const QString head = prefix + QLatin1Char('_');
    for (const QString& file : QDir(dir).entryList({head + QStringLiteral("*.qm")}, QDir::Files))
        available.append(file.mid(head.size()).chopped(3));

    // A second call (a test switching languages) replaces the texts it installed before.
    QCoreApplication* app = QCoreApplication::instance();
    for (QTranslator* before : app->findChildren<QTranslator*>(prefix, Qt::FindDirectChildrenOnly))
        delete before;
    auto* translator = new QTranslator(app);
    translator->setObjectName(prefix);
    QString language = chooseLanguage(locale.uiLanguages(), available);
    if (!translator->load(head + language, dir)) {
        language = QStringLiteral("en");
        if (!translator->load(head + language, dir)) {
            delete translator;
            return {};
        }
    }
    app->installTranslator(translator);
    // Qt reads the direction from a translated "QT_LAYOUT_DIRECTION", which id-based files
    // lack; QGuiApplication's property is set by name so the core needs no GUI module.
    const bool rightToLeft = QLocale(language).textDirection() == Qt::RightToLeft;
    if (app->metaObject()->indexOfProperty("layoutDirection") >= 0)
        app->setProperty("layoutDirection",
                         QVariant::fromValue(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
    return language;
}

} // namespace amarel

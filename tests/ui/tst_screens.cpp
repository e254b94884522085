// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's screens on the real model and presentation, driven through Qt Quick Test.
#include "ScreensRig.h"
#include "core/Localized.h"
#include "shared/theme/Theme.h"

#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Amarel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_PresentPlugin)
Q_IMPORT_QML_PLUGIN(Amarel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_ScreensPlugin)

class ScreensSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        // The screenshot run pictures the screens in one language (AMAREL_SHOTS_LOCALE=de_DE);
        // dates, numbers and the layout direction follow it as well as the texts.
        const QString locale = qEnvironmentVariable("AMAREL_SHOTS_LOCALE");
        if (!locale.isEmpty())
            QLocale::setDefault(QLocale(locale));
        amarel::installTranslations();
        Theme::installFonts();
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Each test file gets a new engine; the model stays the one of the process.
        if (!m_rig)
            m_rig = std::make_unique<amarel::ScreensRig>();
        engine->rootContext()->setContextProperty(QStringLiteral("rig"), m_rig.get());
    }
    void cleanupTestCase() { m_rig.reset(); }

private:
    std::unique_ptr<amarel::ScreensRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_screens, ScreensSetup)
#include "tst_screens.moc"

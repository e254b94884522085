// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/widget/CardFixture.h"
#include "widget/WidgetTranslations.h"

#include <QQmlEngine>
#include <QtQuickTest>

// Setup supplies QtQuickTest's hooks: translations are installed once the application exists, and
// the QML engine gets the resource import path and the card fixture before any QML test runs.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { amarel::installWidgetTranslations(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Registers m_fixture itself, not a copy, as the CardStates singleton of AmarelTest 1.0,
        // so QML tests see the same object for as long as this Setup lives.
        qmlRegisterSingletonInstance("AmarelTest", 1, 0, "CardStates", &m_fixture);
    }

private:
    CardFixture m_fixture;
};

// Runs the QML test cases under the name tst_card, with Setup's slots called at their stages.
QUICK_TEST_MAIN_WITH_SETUP(tst_card, Setup)
#include "tst_card.moc"

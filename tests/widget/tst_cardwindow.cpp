// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/CardModel.h"
#include "widget/CardWindow.h"
#include "widget/WidgetTranslations.h"

#include <QGuiApplication>
#include <QTest>

using namespace amarel;

// The card's window as the widget loads it from its resources.
class TestCardWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installWidgetTranslations(); }

    // The card loads its window lazily: no window exists before the first toggle, then each toggle
    // flips visibility, and the model's pinned flag drives the stay-on-top hint.
    void loadsOnFirstShowAndToggles() {
        CardModel model;
        live::State state;
        state.partnerOnline = true;
        model.setRecord(QStringLiteral("Sam"), state);
        CardWindow card(model);
        QVERIFY(!card.window()); // nothing loaded while hidden
        card.toggle();
        QVERIFY(card.window());
        QVERIFY(card.isVisible());
        // Width is fixed at 380; height only has to exceed 100 because it follows the loaded
        // content.
        QCOMPARE(card.window()->width(), 380);
        QVERIFY(card.window()->height() > 100);
        QVERIFY(card.window()->flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!card.window()->flags().testFlag(Qt::WindowStaysOnTopHint));
        // Pinning after the window exists must change the flags of the live window, not only those
        // chosen at load.
        model.setPinned(true);
        QVERIFY(card.window()->flags().testFlag(Qt::WindowStaysOnTopHint));
        card.toggle();
        QVERIFY(!card.isVisible());
    }
};

QTEST_MAIN(TestCardWindow)
#include "tst_cardwindow.moc"

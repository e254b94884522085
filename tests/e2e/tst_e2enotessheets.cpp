// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The notes and touch sheets on two models paired through the real relay, each sheet in its
// own window on its own engine: Ada writes a note from her notes sheet and sees it delivered,
// Bo's finger on his pad reaches Ada as the partner's touch.
#include "E2EPair.h"
#include "core/Localized.h"
#include "shared/theme/Theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Amarel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_PresentPlugin)
Q_IMPORT_QML_PLUGIN(Amarel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_ScreensPlugin)

using namespace amarel;
using namespace amarel::e2e;

namespace {

// Delegates of a list have no QObject parent: search the visual tree.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// A window showing one sheet on `model`: the model is the engine's AppModel from its first use.
struct SheetWindow {
    SheetWindow(AppModel& model, const QByteArray& sheet) {
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        AppModel::setQmlInstance(&model);
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport Amarel.Screens\n" + sheet +
                              " { width: 390; height: 600 }\n",
                          QUrl());
        item.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!item)
            qWarning() << component.errors();
        else
            item->setParentItem(view.contentItem());
        view.resize(390, 600);
        view.show();
    }
    ~SheetWindow() { item.reset(); }

    QQuickItem* find(const QString& name) const { return findItem(item.get(), name); }

    QQuickView view;
    std::unique_ptr<QQuickItem> item;
};

} // namespace

class TestE2ENotesSheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { AppModel::setQmlInstance(nullptr); }
    void noteFromTheSheetEndsDelivered();
    void padTouchReachesThePartner();

private:
    RelayProcess m_relay;
};

void TestE2ENotesSheets::initTestCase() {
    installTranslations();
    Theme::installFonts();
    QVERIFY2(m_relay.start(), m_relay.output().constData());
}

void TestE2ENotesSheets::noteFromTheSheetEndsDelivered() {
    Pair p(m_relay.url());
    QVERIFY(p.connectBoth());
    SheetWindow ada(*p.a.model, "NotesView");
    QVERIFY(QTest::qWaitForWindowExposed(&ada.view));
    QQuickItem* field = ada.find(QStringLiteral("noteField"));
    QVERIFY(field);
    field->forceActiveFocus();
    for (const char c : QByteArrayLiteral("See you at eight"))
        QTest::keyClick(&ada.view, c);
    QTest::keyClick(&ada.view, Qt::Key_Return);
    QCOMPARE(p.a.model->notes().all().size(), 1);
    const QString id = p.a.model->notes().all().first().id;

    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->notes().all().size(), 1, 10000);
    QCOMPARE(p.b.model->notes().all().first().text, std::optional<QString>(u"See you at eight"_qs));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().first().status, Note::Status::delivered,
                              10000);
    QQuickItem* bubble = ada.find(QStringLiteral("note_") + id);
    QVERIFY(bubble);
    QQuickItem* meta = findItem(bubble, QStringLiteral("meta"));
    QVERIFY(meta);
    QTRY_VERIFY2(meta->property("text").toString().endsWith(u" \u2713\u2713"_qs),
                 qPrintable(meta->property("text").toString()));
}

void TestE2ENotesSheets::padTouchReachesThePartner() {
    Pair p(m_relay.url());
    QVERIFY(p.connectBoth());
    QTRY_VERIFY_WITH_TIMEOUT(p.b.model->pairing().partnerReachable(), 10000);
    SheetWindow bo(*p.b.model, "TouchView");
    QVERIFY(QTest::qWaitForWindowExposed(&bo.view));
    QQuickItem* pad = bo.find(QStringLiteral("touchPad"));
    QVERIFY(pad);
    QPointingDevice* screen = QTest::createTouchDevice();
    // The top edge, half way across: full intensity, middle sharpness.
    const QPoint top = pad->mapToScene(QPointF(pad->width() / 2, 1)).toPoint();
    QTest::touchEvent(&bo.view, screen).press(0, top, &bo.view);
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->touches().incoming() > 0.99f, 10000);
    QTest::touchEvent(&bo.view, screen).release(0, top, &bo.view);
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->touches().incoming(), 0.0f, 10000);
}

QTEST_MAIN(TestE2ENotesSheets)
#include "tst_e2enotessheets.moc"

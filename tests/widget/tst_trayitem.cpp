// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/widget/FakeWatcher.h"
#include "tests/widget/TrayReader.h"
#include "tests/widget/UnderXvfb.h"
#include "widget/TrayIconPainter.h"
#include "widget/TrayItem.h"
#include "widget/WidgetTranslations.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QTest>

using namespace amarel;
using State = live::State;

namespace {

// Only talking and speaker vary; the mic mode is fixed so the tooltip and icons depend on those
// two flags.
State record(bool partnerTalking, bool speakerOn = true) {
    State state;
    state.partnerOnline = true;
    state.partnerTalking = partnerTalking;
    state.speakerOn = speakerOn;
    state.myMicMode = QStringLiteral("standard");
    return state;
}

} // namespace

// The tray item against a StatusNotifierWatcher on a private bus, read back as a tray host
// reads it, over its own connection.
class TestTrayItem : public QObject {
    Q_OBJECT

    FakeWatcher m_watcher;
    // A second bus connection named tray-host reads the item from outside, the way a tray host
    // would.
    QDBusConnection m_host =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-host"));

    // The newest registration is the last in the watcher's list; with none, value() gives an empty
    // string.
    QString item() const { return m_watcher.items().value(m_watcher.items().size() - 1); }
    QMap<int, QImage> icons() { return trayreader::icons(m_host, item()); }

    // The shown image must match, pixel for pixel, a fresh drawing of the same state at the same
    // width, converted to ARGB32 before comparing.
    static bool sameImage(const QImage& shown, const State& state) {
        return shown ==
               live::trayIconImage(state, shown.width()).convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void initTestCase() {
        installWidgetTranslations();
        // Qt decides once, at the first tray icon, whether the bus has a tray.
        QVERIFY(m_watcher.start());
    }

    // Registration, icons at each offered size, and the tooltip, all read back over the host
    // connection.
    void registersAndDrawsTheRecord() {
        TrayItem tray;
        tray.show(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher.items().size(), 1, 20000);
        QVERIFY(tray.isShown());

        QMap<int, QImage> walkie = icons();
        // At least the 22 and 16 px images must be offered.
        QVERIFY(walkie.contains(22) && walkie.contains(16));
        for (const QImage& image : std::as_const(walkie))
            QVERIFY2(sameImage(image, record(false)), qPrintable(QString::number(image.width())));

        tray.show(QStringLiteral("Sam"), record(true));
        QMap<int, QImage> talking;
        // The new icon reaches the host asynchronously, so this polls until the 22 px image
        // differs from the walkie one; talking keeps the last read.
        QTRY_VERIFY_WITH_TIMEOUT((talking = icons()).value(22) != walkie.value(22), 20000);
        for (const QImage& image : std::as_const(talking))
            QVERIFY(sameImage(image, record(true)));

        // The tooltip carries the name and the status line of the current record.
        const QString tip = trayreader::toolTip(m_host, item());
        QVERIFY2(tip.contains(QStringLiteral("Sam")), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("Talking to you")), qPrintable(tip));
    }

    void clickTogglesTheCard() {
        TrayItem tray;
        QSignalSpy toggles(&tray, &TrayItem::cardToggleRequested);
        // The watcher lives across test functions and keeps earlier registrations, so the count is
        // checked relative to its value here.
        const qsizetype before = m_watcher.items().size();
        tray.show(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher.items().size(), before + 1, 20000);
        // Waits until the Status property can be read, so the item answers calls before Activate
        // is sent.
        QTRY_VERIFY_WITH_TIMEOUT(
            trayreader::property(m_host, item(), QStringLiteral("Status")).isValid(), 20000);
        // Activate with a position of 10,10, as a host sends on a primary click; it must return a
        // normal reply and emit one toggle request.
        const QDBusMessage reply =
            trayreader::call(m_host, item(), QStringLiteral("org.kde.StatusNotifierItem"),
                             QStringLiteral("Activate"), {10, 10});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(toggles.size(), 1, 20000);
    }

    // iconDraws counts actual redraws: an identical record draws nothing, hiding survives
    // identical records, and only a change, here the speaker, shows and draws again.
    void identicalRecordsDrawNothingAndHidingLastsUntilAChange() {
        TrayItem tray;
        tray.show(QStringLiteral("Sam"), record(false));
        tray.show(QStringLiteral("Sam"), record(false));
        QCOMPARE(tray.iconDraws(), 1);
        tray.hideUntilNextChange();
        QVERIFY(!tray.isShown());
        tray.show(QStringLiteral("Sam"), record(false));
        QVERIFY(!tray.isShown());
        tray.show(QStringLiteral("Sam"), record(false, false));
        QVERIFY(tray.isShown());
        QCOMPARE(tray.iconDraws(), 2);
        tray.clear();
        QVERIFY(!tray.isShown());
    }

    void menuOffersTheActions() {
        TrayItem tray;
        QSignalSpy heartbeat(&tray, &TrayItem::heartbeatRequested);
        QSignalSpy speaker(&tray, &TrayItem::speakerToggleRequested);
        QSignalSpy open(&tray, &TrayItem::openRequested);
        QSignalSpy quit(&tray, &TrayItem::quitRequested);
        QSignalSpy pinned(&tray, &TrayItem::cardPinned);
        tray.show(QStringLiteral("Sam"), record(false, true));
        QStringList texts;
        // Separators are skipped so only labelled entries are compared.
        for (QAction* action : tray.menu().actions())
            if (!action->isSeparator())
                texts.append(action->text());
        QCOMPARE(texts, (QStringList{"Heartbeat", "Mute", "Open Amarel", "Keep the card on top",
                                     "Hide until the next change", "Quit Amarel"}));
        tray.show(QStringLiteral("Sam"), record(false, false));
        // Index 1 counts separators too, so the speaker entry sits there with no separator before
        // it.
        QCOMPARE(tray.menu().actions().at(1)->text(), QStringLiteral("Unmute"));
        // Triggers every entry, separators included; each signal must fire exactly once.
        for (QAction* action : tray.menu().actions())
            action->trigger();
        QCOMPARE(heartbeat.size(), 1);
        QCOMPARE(speaker.size(), 1);
        QCOMPARE(open.size(), 1);
        QCOMPARE(quit.size(), 1);
        QCOMPARE(pinned.size(), 1);
        // The pin entry starts unpinned, so its first trigger reports true.
        QCOMPARE(pinned.at(0).at(0).toBool(), true);
        QVERIFY(!tray.isShown()); // "Hide until the next change" hid it
    }
};

// A hand-written main rather than QTEST_MAIN, so runUnderXvfbIfNeeded gets argv before the
// QApplication is built; the menu's actions need a widgets application.
int main(int argc, char** argv) {
    runUnderXvfbIfNeeded(argc, argv);
    QApplication app(argc, argv);
    TestTrayItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayitem.moc"

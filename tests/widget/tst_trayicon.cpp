// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/theme/Palette.h"
#include "widget/TrayIconPainter.h"

#include <QTest>

using namespace amarel;
using namespace amarel::live;

namespace {

// Pixels close to `colour` in `area`; antialiased edges are left out by the tolerance.
int count(const QImage& image, const QRect& area, QRgb colour) {
    // A pixel counts only when nearly opaque (alpha above 240) and each channel is within 11 of
    // the target.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 240 && qAbs(qRed(p) - qRed(colour)) < 12 &&
                qAbs(qGreen(p) - qGreen(colour)) < 12 && qAbs(qBlue(p) - qBlue(colour)) < 12)
                ++n;
        }
    }
    return n;
}

State state(bool online, bool partnerTalking, bool meTalking, bool together) {
    State s;
    s.partnerOnline = online;
    s.partnerTalking = partnerTalking;
    s.meTalking = meTalking;
    s.together = together;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(amarel::live::State)

// The drawn icon shows the colours the compact views choose, where they belong.
class TestTrayIcon : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the expected leading symbol colour and badge colour, matching the tones the
    // compact views pick.
    void colours_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QRgb>("leading");
        QTest::addColumn<QRgb>("badge");
        QTest::newRow("offline") << state(false, false, false, false) << Palette::kAccent
                                 << Palette::kMuted;
        QTest::newRow("walkie") << state(true, false, false, false) << Palette::kAccent
                                << Palette::kOk;
        QTest::newRow("together") << state(true, false, false, true) << Palette::kAccent
                                  << Palette::kAccent2;
        QTest::newRow("partner talking")
            << state(true, true, false, false) << Palette::kViolet << Palette::kOk;
        // With the partner and me both talking, the leading symbol is Violet and the badge is
        // Accent, the mic's tone.
        QTest::newRow("both talking")
            << state(true, true, true, true) << Palette::kViolet << Palette::kAccent;
    }

    void colours() {
        QFETCH(State, state);
        QFETCH(QRgb, leading);
        QFETCH(QRgb, badge);
        // A 64 px image has room for both the leading symbol and the badge.
        const QImage image = trayIconImage(state, 64);
        QCOMPARE(image.size(), QSize(64, 64));
        // Upper left quarter: only the leading symbol; lower right: the badge.
        const QRect upperLeft(0, 0, 30, 30);
        // Covers pixels 38 to 63; rows and columns 30 to 37 belong to neither area.
        const QRect lowerRight(38, 38, 26, 26);
        // The thresholds of 20 and 15 pixels leave room for antialiasing at the shapes' edges.
        QVERIFY2(count(image, upperLeft, leading) > 20, "leading symbol colour");
        QVERIFY2(count(image, lowerRight, badge) > 15, "badge colour");
        // The upper left may hold no pixels of the other of Accent and Violet, so a badge in
        // Accent cannot reach into the symbol's area.
        for (QRgb other : {Palette::kAccent, Palette::kViolet}) {
            if (other != leading)
                QCOMPARE(count(image, upperLeft, other), 0);
        }
    }

    // At 16 px only the leading symbol is drawn: no disc in the background colour and none of the
    // Accent the mic badge would use in this state.
    void smallSlotShowsTheMinimalViewAlone() {
        const QImage image = trayIconImage(state(true, true, true, true), 16);
        const QRect all(0, 0, 16, 16);
        QVERIFY(count(image, all, Palette::kViolet) > 5);
        QCOMPARE(count(image, all, Palette::kBg), 0); // no badge disc
        QCOMPARE(count(image, all, Palette::kAccent), 0);
    }

    void iconOffersEverySize() {
        const QIcon icon = trayIcon(state(true, false, false, false));
        // The icon must carry an image at each of these tray sizes.
        for (int size : {16, 22, 32, 64})
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    }
};

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"

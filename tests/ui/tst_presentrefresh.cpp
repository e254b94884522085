// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The partner clock refreshes at the start of each minute and the expiry banner every 600 s,
// on the clock's timers (a virtual clock here), with no other wake-ups.
#include "../core/ModelFixture.h"
#include "ui/present/Present.h"

#include <QSignalSpy>
#include <QTest>

using namespace amarel;

class TestPresentRefresh : public QObject {
    Q_OBJECT
private slots:
    void refreshes() {
        ModelFixture f;
        f.clock.advance(Milliseconds(30'500)); // 12:00:30.5
        AppModel& m = f.make();
        const int timersBefore = f.clock.activeTimers();
        Present present(m, {.clock = f.clock, .bundle = f.bundle, .signing = m.signingInfo()});
        QCOMPARE(f.clock.activeTimers(), timersBefore + 2);
        QSignalSpy info(&present, &Present::infoChanged);
        QSignalSpy expiry(&present, &Present::expiryChanged);

        f.clock.advance(Milliseconds(29'499));
        QCOMPARE(info.count(), 0);
        f.clock.advance(Milliseconds(1)); // 12:01:00
        QCOMPARE(info.count(), 1);
        f.clock.advance(Milliseconds(60'000 * 9));
        QCOMPARE(info.count(), 10);
        QCOMPARE(expiry.count(), 0);
        f.clock.advance(Milliseconds(30'500)); // 600 s after the start
        QCOMPARE(expiry.count(), 1);
        f.clock.advance(Milliseconds(600'000));
        QCOMPARE(expiry.count(), 2);
        QCOMPARE(info.count(), 20);
    }
};

QTEST_GUILESS_MAIN(TestPresentRefresh)
#include "tst_presentrefresh.moc"

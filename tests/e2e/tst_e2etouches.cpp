// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "E2EPair.h"
#include "core/Localized.h"

#include <QTest>

using namespace amarel;
using namespace amarel::e2e;

namespace {

QList<double> intensities(const Tap& tap) {
    QList<double> out;
    for (const Msg& touch : tap.received(QStringLiteral("touch")))
        out.append(touch.i.value_or(-1.0));
    return out;
}

} // namespace

// Nudges and live touches from one model to the other through the relay.
class TestE2ETouches : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hugArrivesAsTheHugPatternWithItsToast();
    void touchesAreRateLimited_data();
    void touchesAreRateLimited();

private:
    RelayProcess m_relay;
};

void TestE2ETouches::initTestCase() {
    installTranslations();
    QVERIFY2(m_relay.start(), m_relay.output().constData());
}

void TestE2ETouches::hugArrivesAsTheHugPatternWithItsToast() {
    Pair p(m_relay.url());
    QVERIFY(p.connectBoth());
    const qsizetype hapticsA = p.a.hapticsPlayed().size();
    const qsizetype hapticsB = p.b.hapticsPlayed().size();
    p.a.model->touches().sendNudge(Haptics::Pattern::hug);
    // The sender feels a kiss as its confirmation, whatever it sent.
    QCOMPARE(p.a.hapticsPlayed().mid(hapticsA), QStringList{QStringLiteral("kiss")});
    QCOMPARE(p.a.model->toast(), localized("toast.nudgeSent"));

    QTRY_COMPARE_WITH_TIMEOUT(p.b.hapticsPlayed().mid(hapticsB), QStringList{QStringLiteral("hug")},
                              10000);
    QCOMPARE(p.b.model->toast(), localized("toast.nudge.hug", QStringLiteral("Ada")));
    const QList<Msg> nudges = p.b.tap->received(QStringLiteral("nudge"));
    QCOMPARE(nudges.size(), 1);
    QCOMPARE(nudges.first().kind, std::optional<QString>(QStringLiteral("hug")));
    QCOMPARE(nudges.first().store, std::optional<bool>(true));
    // The partner acknowledges it, so the relay keeps nothing.
    QTRY_COMPARE_WITH_TIMEOUT(p.a.tap->received(QStringLiteral("ack")).size(), 1, 10000);
    QCOMPARE(p.a.tap->received(QStringLiteral("ack")).first().id, nudges.first().id);
    // Not a note: nothing is added to either history.
    QVERIFY(p.a.model->notes().all().isEmpty());
    QVERIFY(p.b.model->notes().all().isEmpty());
}

void TestE2ETouches::touchesAreRateLimited_data() {
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QList<double>>("arrived");
    // The first touch of each row is 0.456, sent as 0.46; the last is the forced end of the
    // drag (0), 200 ms later.
    QTest::newRow("30 ms apart: one") << 30 << false << QList<double>{0.46, 0.0};
    QTest::newRow("60 ms apart: two") << 60 << false << QList<double>{0.46, 0.75, 0.0};
    QTest::newRow("forced 10 ms after: two") << 10 << true << QList<double>{0.46, 0.75, 0.0};
}

void TestE2ETouches::touchesAreRateLimited() {
    QFETCH(int, gapMs);
    QFETCH(bool, force);
    QFETCH(QList<double>, arrived);
    Pair p(m_relay.url());
    QVERIFY(p.connectBoth());
    p.a.model->touches().sendTouch(0.456, 0.5, false);
    p.a.clock.advance(Milliseconds(gapMs));
    p.a.model->touches().sendTouch(0.75, 0.25, force);
    p.a.clock.advance(Milliseconds(200));
    p.a.model->touches().sendTouch(0.0, 0.0, true);

    QTRY_VERIFY_WITH_TIMEOUT(
        !intensities(*p.b.tap).isEmpty() && intensities(*p.b.tap).last() == 0.0, 10000);
    QCOMPARE(intensities(*p.b.tap), arrived);
    QCOMPARE(p.b.model->touches().incoming(), 0.0f);
    // The partner's live vibration followed the finger and stopped at its end.
    QVERIFY(p.b.hapticEngine->calls.contains(QStringLiteral("player1.start")));
    QVERIFY(!p.b.haptics->isTouchRunning());
}

QTEST_GUILESS_MAIN(TestE2ETouches)
#include "tst_e2etouches.moc"

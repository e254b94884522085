// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModelFixture.h"
#include "RelayProcess.h"
#include "TestPrinters.h"
#include "core/Localized.h"

#include <QSignalSpy>
#include <QTest>

using namespace amarel;

namespace {

// Two models, each on its own doubles and virtual clock, paired through the real relay.
struct Pair {
    // Distinct time zones let each side check that it received the other's tz. Both point their
    // "server" preference at the same relay. Preferences are stored before make() builds each
    // model.
    explicit Pair(const QUrl& relay) {
        a.timeZone.id = QStringLiteral("Europe/Lisbon");
        b.timeZone.id = QStringLiteral("America/Chicago");
        a.setStoredPreferences({{"name", "Ada"}, {"server", relay.toString()}});
        b.setStoredPreferences({{"name", "Bo"}, {"server", relay.toString()}});
        a.make();
        b.make();
    }
    // The two fixtures have separate virtual clocks. Advancing both by the same amount keeps their
    // reconnect timers in step.
    void advanceBoth(Milliseconds by) {
        a.clock.advance(by);
        b.clock.advance(by);
    }
    ModelFixture a;
    ModelFixture b;
};

} // namespace

class TestTwoModels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pairThroughTheRelay();
    void stateChangesReachThePartner();
    void relayRestartBringsBothBack();
    void partnerLeavingShowsOneToast();

private:
    // Pairs a and b; both end connected with each other's hello.
    void pairAndConnect(Pair& p);
    // One relay process, started in initTestCase, serves every test in this class.
    RelayProcess m_relay;
};

void TestTwoModels::initTestCase() {
    installTranslations();
    // On failure, QVERIFY2 prints the relay's captured output as the message.
    QVERIFY2(m_relay.start(), m_relay.output().constData());
}

// a must reach Waiting before b joins with the same code, so a is the side that was there first.
// The 10 s timeouts cover real network traffic through the relay process, which the virtual clocks
// do not drive.
void TestTwoModels::pairAndConnect(Pair& p) {
    const QString code = Pairing::generateCode();
    p.a.model->pairing().pair(code, QStringLiteral("a"));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Waiting, 10000);
    p.b.model->pairing().pair(code, QStringLiteral("b"));
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().link(), LinkState::Connected, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Connected, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().partner().name, QStringLiteral("Bo"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().partner().name, QStringLiteral("Ada"), 10000);
}

void TestTwoModels::pairThroughTheRelay() {
    Pair p(m_relay.url());
    QSignalSpy linksA(&p.a.model.get()->pairing(), &Pairing::linkChanged);
    QSignalSpy linksB(&p.b.model.get()->pairing(), &Pairing::linkChanged);
    QSignalSpy toastsA(p.a.model.get(), &AppModel::toastChanged);
    QSignalSpy toastsB(p.b.model.get(), &AppModel::toastChanged);
    QSignalSpy statesA(&p.a.model.get()->pairing(), &Pairing::partnerStateReceived);
    QSignalSpy statesB(&p.b.model.get()->pairing(), &Pairing::partnerStateReceived);
    // The lambdas record the link state at each emission, so the order of states can be checked
    // and not only their count.
    QList<LinkState> seenA, seenB;
    connect(&p.a.model.get()->pairing(), &Pairing::linkChanged, this,
            [&] { seenA.append(p.a.model->pairing().link()); });
    connect(&p.b.model.get()->pairing(), &Pairing::linkChanged, this,
            [&] { seenB.append(p.b.model->pairing().link()); });

    pairAndConnect(p);

    // Each sees the other's hello and state.
    QCOMPARE(p.a.model->pairing().partner().tz,
             std::optional<QString>(QStringLiteral("America/Chicago")));
    QCOMPARE(p.b.model->pairing().partner().tz,
             std::optional<QString>(QStringLiteral("Europe/Lisbon")));
    // State messages arrive separately from hello, so the test waits until each side has received
    // at least one.
    QTRY_VERIFY_WITH_TIMEOUT(statesA.count() >= 1 && statesB.count() >= 1, 10000);
    QVERIFY(p.a.model->pairing().partner().online);
    QVERIFY(p.b.model->pairing().partner().speakerOn);

    // Each side goes through Connecting, Waiting and Connected in that order, with one linkChanged
    // per step, three in all.
    const QList<LinkState> expected{LinkState::Connecting, LinkState::Waiting,
                                    LinkState::Connected};
    QCOMPARE(seenA, expected);
    QCOMPARE(seenB, expected);
    QCOMPARE(linksA.count(), 3);
    QCOMPARE(linksB.count(), 3);
    // Only the one that was there first is told the partner came online, and only once; the
    // other learnt it from "welcome".
    QCOMPARE(p.a.model->toast(), QStringLiteral("Partner is online"));
    QCOMPARE(toastsA.count(), 1);
    QCOMPARE(toastsB.count(), 0);
}

void TestTwoModels::stateChangesReachThePartner() {
    Pair p(m_relay.url());
    pairAndConnect(p);
    // The first reading of the microphone mode, after the first audio profile, sends a state
    // of its own; let it pass first.
    p.a.model->talk().setMode(AppMode::Walkie);
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->microphone().activeMode().has_value(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().partner().micMode,
                              p.a.model->microphone().activeMode(), 10000);
    QSignalSpy statesB(&p.b.model.get()->pairing(), &Pairing::partnerStateReceived);
    p.a.model->settings().setSpeakerOn(false);
    QTRY_VERIFY_WITH_TIMEOUT(!p.b.model->pairing().partner().speakerOn, 10000);
    // A battery level of 0.125 reaches the partner as 13: 12.5 percent rounded up.
    p.a.battery.setLevel(0.125);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().partner().battery, std::optional<int>(13),
                              10000);
    p.a.model->talk().setMode(AppMode::Together);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().partner().mode, AppMode::Together, 10000);
    // One state per change, each a full record: the earlier fields are still there.
    QCOMPARE(statesB.count(), 3);
    QVERIFY(!p.b.model->pairing().partner().speakerOn);
    QCOMPARE(p.b.model->pairing().partner().battery, std::optional<int>(13));
}

void TestTwoModels::relayRestartBringsBothBack() {
    Pair p(m_relay.url());
    pairAndConnect(p);
    // The port is kept so the relay can come back at the same URL the models keep retrying.
    const quint16 port = quint16(m_relay.url().port());

    // Stopping the relay drops both models to Connecting and marks each partner offline.
    m_relay.stop();
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Connecting, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().link(), LinkState::Connecting, 10000);
    QVERIFY(!p.a.model->pairing().partner().online);
    QVERIFY(!p.b.model->pairing().partner().online);

    // Failed attempts double the wait: 1 s, then 2 s, then 4 s.
    QCOMPARE(p.a.relay->backoff(), 2.0);
    p.advanceBoth(Milliseconds(1000));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.relay->backoff(), 4.0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.relay->backoff(), 4.0, 10000);
    p.advanceBoth(Milliseconds(2000));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.relay->backoff(), 8.0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.relay->backoff(), 8.0, 10000);
    QCOMPARE(p.a.model->pairing().link(), LinkState::Connecting);

    QVERIFY2(m_relay.start(port), m_relay.output().constData());
    // Nothing happens before the scheduled attempt.
    p.advanceBoth(Milliseconds(3999));
    QCOMPARE(p.a.relay->state(), RelayClient::State::Waiting);
    p.advanceBoth(Milliseconds(1));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Connected, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().link(), LinkState::Connected, 10000);
    // A successful connection resets backoff() to 1.
    QCOMPARE(p.a.relay->backoff(), 1.0);
    QVERIFY(p.a.model->pairing().partner().online);
    QVERIFY(p.b.model->pairing().partner().online);
}

void TestTwoModels::partnerLeavingShowsOneToast() {
    Pair p(m_relay.url());
    pairAndConnect(p);
    QSignalSpy toastsA(p.a.model.get(), &AppModel::toastChanged);
    // b unpairs. a goes back to Waiting with exactly one toast, and b itself goes Offline.
    p.b.model->pairing().unpair();
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Waiting, 10000);
    // Unpairing says so to the partner; its leaving the room is no second toast.
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->toast(), QStringLiteral("Bo ended the pairing"), 10000);
    QVERIFY(p.a.model->pairing().ended());
    QCOMPARE(toastsA.count(), 1);
    QCOMPARE(p.b.model->pairing().link(), LinkState::Offline);
    // The toast on a clears after 2800 ms on a's own clock.
    p.a.clock.advance(Milliseconds(2800));
    QVERIFY(p.a.model->toast().isNull());
}

QTEST_GUILESS_MAIN(TestTwoModels)
#include "tst_twomodels.moc"

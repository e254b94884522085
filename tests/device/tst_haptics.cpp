// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/Haptics.h"
#include "platform/testing/RecordingHapticEngine.h"

#include <QTest>

using namespace amarel;
using P = Haptics::Pattern;
using E = HapticEvent;

// Registers HapticPattern so it can be a QTest data column.
Q_DECLARE_METATYPE(HapticPattern)

namespace QTest {
// Lets QCOMPARE print differing patterns as text. QTest frees the returned string, hence qstrdup.
template <> char* toString(const HapticPattern& pattern) {
    QStringList parts;
    for (const HapticEvent& e : pattern.events) {
        parts.append(
            e.type == HapticEvent::Type::transient
                ? QStringLiteral("tap t%1 i%2 s%3").arg(e.time).arg(e.intensity).arg(e.sharpness)
                : QStringLiteral("cont t%1 d%2 i%3 s%4")
                      .arg(e.time)
                      .arg(e.duration)
                      .arg(e.intensity)
                      .arg(e.sharpness));
    }
    for (const HapticCurvePoint& p : pattern.intensityCurve)
        parts.append(QStringLiteral("curve (%1, %2)").arg(p.time).arg(p.value));
    return qstrdup(parts.join(QStringLiteral("; ")).toUtf8().constData());
}
} // namespace QTest

namespace {
// Both raw pointers observe objects owned by haptics and stay valid only while haptics lives.
struct Fixture {
    RecordingHapticEngine* engine;
    RecordingFeedbackGenerators* fallback;
    std::unique_ptr<Haptics> haptics;
};

// The engine's failure switches are set before the Haptics object makes it.
Fixture makeHaptics(const std::function<void(RecordingHapticEngine&)>& configure = {}) {
    auto engine = std::make_unique<RecordingHapticEngine>();
    auto fallback = std::make_unique<RecordingFeedbackGenerators>();
    // The pointers are taken before the unique_ptrs are moved into Haptics.
    Fixture f{engine.get(), fallback.get(), nullptr};
    if (configure)
        configure(*engine);
    f.haptics = std::make_unique<Haptics>(std::move(engine), std::move(fallback));
    // Drops whatever construction recorded, so tests see only calls made after it.
    f.engine->calls.clear();
    return f;
}
} // namespace

class TestHaptics : public QObject {
    Q_OBJECT
private slots:
    void patternFromRawValue_data();
    void patternFromRawValue();
    void rawValuesRoundTrip();
    void renderedEvents_data();
    void renderedEvents();
    void hugCurveShape();
    void eachPlayMakesItsOwnPlayer();
    void fallback_data();
    void fallback();
    void engineAbsentGivesFallback();
    void liveTouchSequence();
    void liveTouchAtThresholdCreatesNothing();
    void liveTouchEventIsThirtySeconds();
    void liveTouchWithoutEngineDoesNothing();
    void liveTouchFailures_data();
    void liveTouchFailures();
    void resetForgetsLivePlayer();
};

// Matching is exact and case-sensitive: "Hug", "pttstart", an empty string and "kiss " with a
// trailing space all give nothing.
void TestHaptics::patternFromRawValue_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("expected"); // -1: nothing
    QTest::newRow("hug") << "hug" << int(P::hug);
    QTest::newRow("heartbeat") << "heartbeat" << int(P::heartbeat);
    QTest::newRow("partnerStart") << "partnerStart" << int(P::partnerStart);
    QTest::newRow("capitalised") << "Hug" << -1;
    QTest::newRow("all lower case") << "pttstart" << -1;
    QTest::newRow("unknown word") << "poke" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("trailing space") << "kiss " << -1;
}

void TestHaptics::patternFromRawValue() {
    QFETCH(QString, raw);
    QFETCH(int, expected);
    const std::optional<P> pattern = Haptics::patternFromRawValue(raw);
    QCOMPARE(pattern.has_value(), expected >= 0);
    if (pattern)
        QCOMPARE(int(*pattern), expected);
}

// allPatterns yields seven patterns in a fixed order, and each raw value parses back to its own
// pattern.
void TestHaptics::rawValuesRoundTrip() {
    const QStringList expected{"heartbeat", "hug",          "kiss",     "pttStart",
                               "pttEnd",    "partnerStart", "connected"};
    QStringList raw;
    for (P pattern : Haptics::allPatterns()) {
        raw.append(Haptics::rawValue(pattern));
        QCOMPARE(Haptics::patternFromRawValue(raw.last()), std::optional<P>(pattern));
    }
    QCOMPARE(raw, expected);
}

// E::tap takes time, intensity and sharpness; E::continuous takes time, duration, intensity and
// sharpness. Only hug has an intensity curve.
void TestHaptics::renderedEvents_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<HapticPattern>("expected");
    QTest::newRow("heartbeat") << int(P::heartbeat)
                               << HapticPattern{
                                      {E::tap(0, 1.0f, 0.25f), E::continuous(0, 0.1, 0.5f, 0.1f),
                                       E::tap(0.16, 0.7f, 0.2f), E::tap(0.85, 1.0f, 0.25f),
                                       E::continuous(0.85, 0.1, 0.5f, 0.1f),
                                       E::tap(1.01, 0.7f, 0.2f)},
                                      {}};
    QTest::newRow("hug") << int(P::hug)
                         << HapticPattern{{E::continuous(0, 1.7, 1.0f, 0.15f)},
                                          {{0, 0.15f}, {0.7, 1.0f}, {1.1, 0.9f}, {1.7, 0.0f}}};
    QTest::newRow("kiss") << int(P::kiss)
                          << HapticPattern{{E::tap(0, 0.8f, 0.9f), E::tap(0.12, 0.55f, 1.0f)}, {}};
    QTest::newRow("pttStart") << int(P::pttStart) << HapticPattern{{E::tap(0, 0.7f, 0.8f)}, {}};
    QTest::newRow("pttEnd") << int(P::pttEnd)
                            << HapticPattern{{E::tap(0, 0.5f, 0.6f), E::tap(0.08, 0.35f, 0.6f)},
                                             {}};
    QTest::newRow("partnerStart") << int(P::partnerStart)
                                  << HapticPattern{{E::tap(0, 0.5f, 0.3f),
                                                    E::continuous(0.02, 0.12, 0.3f, 0.2f)},
                                                   {}};
    QTest::newRow("connected") << int(P::connected)
                               << HapticPattern{{E::tap(0, 0.4f, 0.4f), E::tap(0.1, 0.6f, 0.6f),
                                                 E::tap(0.2, 0.9f, 0.9f)},
                                                {}};
}

// One play means one engine start and one play of exactly the expected pattern, with no fallback.
void TestHaptics::renderedEvents() {
    QFETCH(int, pattern);
    QFETCH(HapticPattern, expected);
    Fixture f = makeHaptics();
    f.haptics->play(P(pattern));
    QCOMPARE(f.engine->calls, (QStringList{"start", "play"}));
    QCOMPARE(f.engine->played.size(), 1);
    QCOMPARE(f.engine->played.first(), expected);
    QVERIFY(f.fallback->given.isEmpty());
}

// The curve points are (0, 0.15), (0.7, 1.0), (1.1, 0.9) and (1.7, 0), read linearly in between.
// At 0.35 the value is halfway from 0.15 to 1.0, giving 0.575; 0.9 gives 0.95, and 1.4 gives 0.45.
// The 1e-5 tolerance absorbs float rounding.
void TestHaptics::hugCurveShape() {
    const HapticPattern hug = Haptics::events(P::hug);
    QCOMPARE(hug.duration(), 1.7);
    QCOMPARE(hug.curveValueAt(0), 0.15f);
    QVERIFY(qAbs(hug.curveValueAt(0.35) - 0.575f) < 1e-5f);
    QCOMPARE(hug.curveValueAt(0.7), 1.0f);
    QVERIFY(qAbs(hug.curveValueAt(0.9) - 0.95f) < 1e-5f);
    QVERIFY(qAbs(hug.curveValueAt(1.4) - 0.45f) < 1e-5f);
    QCOMPARE(hug.curveValueAt(1.7), 0.0f);
    // Rising to its peak at 0.7 s, then never rising again.
    float previous = -1;
    // Checked every 10 ms: never falling up to 0.7 s, then never rising up to 1.7 s.
    for (int ms = 0; ms <= 700; ms += 10) {
        QVERIFY(hug.curveValueAt(ms / 1000.0) >= previous);
        previous = hug.curveValueAt(ms / 1000.0);
    }
    for (int ms = 700; ms <= 1700; ms += 10) {
        QVERIFY(hug.curveValueAt(ms / 1000.0) <= previous);
        previous = hug.curveValueAt(ms / 1000.0);
    }
    // Every other pattern must have an empty curve.
    for (P other : Haptics::allPatterns()) {
        if (other != P::hug)
            QVERIFY(Haptics::events(other).intensityCurve.isEmpty());
    }
}

// Each play starts the engine again before playing.
void TestHaptics::eachPlayMakesItsOwnPlayer() {
    Fixture f = makeHaptics();
    f.haptics->play(P::hug);
    f.haptics->play(P::kiss);
    QCOMPARE(f.engine->calls, (QStringList{"start", "play", "start", "play"}));
    QCOMPARE(f.engine->played.size(), 2);
}

// Seven patterns times four failures give 28 rows, named like "hug create". heartbeat, hug and
// connected fall back to "success", and the rest to "impactMedium".
void TestHaptics::fallback_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("expected");
    const QStringList failures{"unsupported", "create", "start", "play"};
    for (P pattern : Haptics::allPatterns()) {
        const bool success =
            pattern == P::heartbeat || pattern == P::hug || pattern == P::connected;
        for (const QString& failure : failures) {
            const QByteArray name = (Haptics::rawValue(pattern) + " " + failure).toUtf8();
            QTest::newRow(name.constData())
                << int(pattern) << failure << (success ? "success" : "impactMedium");
        }
    }
}

// Only "unsupported" makes supported() false. With "unsupported" or "create" the engine records no
// calls; with "start" or "play" it records calls and the fallback is still given once.
void TestHaptics::fallback() {
    QFETCH(int, pattern);
    QFETCH(QString, failure);
    QFETCH(QString, expected);
    Fixture f = makeHaptics([&](RecordingHapticEngine& e) {
        e.isSupported = failure != "unsupported";
        e.failCreate = failure == "create";
        e.failStart = failure == "start";
        e.failPlay = failure == "play";
    });
    QCOMPARE(f.haptics->supported(), failure != "unsupported");
    f.haptics->play(P(pattern));
    QCOMPARE(f.fallback->given, QStringList{expected});
    if (failure == "unsupported" || failure == "create")
        QVERIFY(f.engine->calls.isEmpty());
}

// With no engine, connected gives "success" and kiss gives "impactMedium", while touch gives no
// fallback at all.
void TestHaptics::engineAbsentGivesFallback() {
    auto fallback = std::make_unique<RecordingFeedbackGenerators>();
    RecordingFeedbackGenerators* given = fallback.get();
    Haptics haptics(nullptr, std::move(fallback));
    QVERIFY(!haptics.supported());
    haptics.play(P::connected);
    haptics.play(P::kiss);
    haptics.touch(0.8f, 0.5f);
    QCOMPARE(given->given, (QStringList{"success", "impactMedium"}));
    QVERIFY(!haptics.isTouchRunning());
}

void TestHaptics::liveTouchSequence() {
    Fixture f = makeHaptics();
    f.haptics->touch(0.5f, 0.5f);
    f.haptics->touch(0.8f, 0.9f);
    QVERIFY(f.haptics->isTouchRunning());
    f.haptics->touch(0, 0);
    QVERIFY(!f.haptics->isTouchRunning());
    f.haptics->touch(0.3f, 0.5f);
    QCOMPARE(f.engine->calls,
             (QStringList{"start", "player1.create", "player1.start", "player1.send 0.5 0",
                          "player1.send 0.8 0.4", "player1.stop", "start", "player2.create",
                          "player2.start", "player2.send 0.3 0"}));
    // player1 was released when it stopped, so only player2 is still alive.
    QCOMPARE(f.engine->livePlayersAlive, 1);
    QVERIFY(f.fallback->given.isEmpty());
}

// An intensity of 0.01 or below creates nothing; the live player starts only above it.
void TestHaptics::liveTouchAtThresholdCreatesNothing() {
    Fixture f = makeHaptics();
    f.haptics->touch(0.01f, 1.0f);
    f.haptics->touch(0.0f, 0.5f);
    QVERIFY(f.engine->calls.isEmpty());
    QVERIFY(!f.haptics->isTouchRunning());
    // Just above the threshold starts the vibration.
    f.haptics->touch(0.011f, 0.5f);
    QVERIFY(f.haptics->isTouchRunning());
}

// The live event is one continuous 30 s event at intensity 1.0 and sharpness 0.5, whatever the
// first touch values; later touches only send parameters.
void TestHaptics::liveTouchEventIsThirtySeconds() {
    Fixture f = makeHaptics();
    f.haptics->touch(0.6f, 0.2f);
    QCOMPARE(f.engine->livePatterns.size(), 1);
    QCOMPARE(f.engine->livePatterns.first(),
             (HapticPattern{{E::continuous(0, 30, 1.0f, 0.5f)}, {}}));
    // Held values never restart or extend the event.
    for (int i = 0; i < 50; ++i)
        f.haptics->touch(0.5f, 0.5f);
    QCOMPARE(f.engine->livePatterns.size(), 1);
}

void TestHaptics::liveTouchWithoutEngineDoesNothing() {
    Fixture f = makeHaptics([](RecordingHapticEngine& e) { e.isSupported = false; });
    f.haptics->touch(0.9f, 0.9f);
    f.haptics->touch(0, 0);
    QVERIFY(f.engine->calls.isEmpty());
    QVERIFY(f.fallback->given.isEmpty());
}

// Each row lists the calls made up to the failing step for two touches. With a failed send the
// player is also stopped, and the sharpness of 0.5 goes out as 0.
void TestHaptics::liveTouchFailures_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("engine start") << "start" << QStringList{"start", "start"};
    QTest::newRow("player creation")
        << "createPlayer" << QStringList{"start", "player1.create", "start", "player2.create"};
    QTest::newRow("player start") << "playerStart"
                                  << QStringList{"start", "player1.create", "player1.start",
                                                 "start", "player2.create", "player2.start"};
    QTest::newRow("sending parameters")
        << "send"
        << QStringList{
               "start", "player1.create", "player1.start", "player1.send 0.5 0", "player1.stop",
               "start", "player2.create", "player2.start", "player2.send 0.6 0", "player2.stop"};
}

void TestHaptics::liveTouchFailures() {
    QFETCH(QString, failure);
    QFETCH(QStringList, expected);
    Fixture f = makeHaptics([&](RecordingHapticEngine& e) {
        e.failStart = failure == "start";
        e.failCreatePlayer = failure == "createPlayer";
        e.failPlayerStart = failure == "playerStart";
        e.failSend = failure == "send";
    });
    // Each failure forgets the player, so the next value tries a fresh one.
    f.haptics->touch(0.5f, 0.5f);
    QVERIFY(!f.haptics->isTouchRunning());
    f.haptics->touch(0.6f, 0.5f);
    QVERIFY(!f.haptics->isTouchRunning());
    QCOMPARE(f.engine->calls, expected);
    // Every player that got as far as creation has been released again.
    QCOMPARE(f.engine->livePlayersAlive, 0);
    QVERIFY(f.fallback->given.isEmpty());
}

// Haptics installs a reset handler on the engine. A reset restarts the engine and stops the live
// player, so the next touch creates player2.
void TestHaptics::resetForgetsLivePlayer() {
    Fixture f = makeHaptics();
    QVERIFY(f.engine->hasResetHandler());
    f.haptics->touch(0.7f, 0.5f);
    QVERIFY(f.haptics->isTouchRunning());
    f.engine->calls.clear();
    f.engine->reset();
    QVERIFY(!f.haptics->isTouchRunning());
    QCOMPARE(f.engine->calls, (QStringList{"reset", "start", "player1.stop"}));
    f.haptics->touch(0.7f, 0.5f);
    QVERIFY(f.engine->calls.contains("player2.create"));
    // A failing restart is ignored.
    f.engine->failStart = true;
    f.engine->reset();
    QVERIFY(!f.haptics->isTouchRunning());
}

// Runs the tests under QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestHaptics)
#include "tst_haptics.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeDBusService.h"
#include "device/Haptics.h"
#include "platform/linux/FeedbackdHapticEngine.h"
#include "platform/linux/LinuxHapticBackends.h"
#include "platform/testing/VirtualClock.h"

#include <QDBusArgument>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using namespace amarel;
using namespace std::chrono_literals;
using P = Haptics::Pattern;
using Steps = QList<QPair<double, uint>>;

namespace {
// Sent as the first argument of every Vibrate and TriggerFeedback call, which the tests read back
// as Call::appId.
const QString kAppId = QStringLiteral("amarel-test");

const char* kFeedbackXml = R"xml(<interface name="org.sigxcpu.Feedback">
<method name="TriggerFeedback"><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
</interface>)xml";
// Appended to the introspection only for FakeFeedbackd(true); without it the chooser tests expect
// the haptic engine to be unsupported.
const char* kHapticXml = R"xml(<interface name="org.sigxcpu.Feedback.Haptic">
<method name="Vibrate"><arg type="s" direction="in"/><arg type="a(du)" direction="in"/>
<arg type="b" direction="out"/></method></interface>)xml";

// What feedbackd was asked, one line per call.
struct Call {
    // Filled per call: method is the D-Bus member and appId is argument 0; event and timeout are
    // arguments 1 and 3 of TriggerFeedback only, and steps is argument 1 of Vibrate only.
    QString method;
    QString appId;
    QString event;
    Steps steps;
    int timeout = 0;
};

// A feedbackd on the private bus: records calls; Vibrate fails on request.
class FakeFeedbackd {
public:
    // The handler captures this and runs in the service's thread, so calls may arrive at any time
    // between start() and the destructor's stop().
    explicit FakeFeedbackd(bool haptic)
        : service(
              QStringLiteral("org.sigxcpu.Feedback"), QStringLiteral("/org/sigxcpu/Feedback"),
              QString::fromLatin1(kFeedbackXml) + (haptic ? kHapticXml : ""),
              [this](const QDBusMessage& m, const QDBusConnection& c) { return handle(m, c); }) {}
    // The service thread uses the members below: stop it before they go.
    ~FakeFeedbackd() { service.stop(); }

    // Returns a copy taken under the lock, since the service thread appends while QTRY_COMPARE
    // polls from the test thread.
    QList<Call> calls() const {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    qsizetype count() const { return calls().size(); }
    // Only valid once count() is above zero; the tests reach it after a QTRY_COMPARE on the count.
    Call last() const { return calls().last(); }

    // Atomic because the test thread sets it while the service thread reads it.
    std::atomic<bool> failVibrate = false;
    // Declared before m_mutex and m_calls, so it would outlive them on destruction; the
    // destructor's explicit stop() ends the thread first.
    FakeDBusService service;

private:
    bool handle(const QDBusMessage& m, const QDBusConnection& c) {
        Call call{m.member(), m.arguments().value(0).toString(), {}, {}, 0};
        if (m.member() == QLatin1String("Vibrate")) {
            // The a(du) array arrives as a QDBusArgument and is read one (magnitude, duration)
            // structure at a time.
            const QDBusArgument arg = m.arguments().value(1).value<QDBusArgument>();
            arg.beginArray();
            while (!arg.atEnd()) {
                double magnitude = 0;
                uint duration = 0;
                arg.beginStructure();
                arg >> magnitude >> duration;
                arg.endStructure();
                call.steps.append({magnitude, duration});
            }
            arg.endArray();
            // Sends an error reply when failVibrate is set; the call is recorded either way.
            c.send(failVibrate
                       ? m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                            QStringLiteral("no motor"))
                       : m.createReply(true));
        } else if (m.member() == QLatin1String("TriggerFeedback")) {
            call.event = m.arguments().value(1).toString();
            call.timeout = m.arguments().value(3).toInt();
            // Replies count() + 1, a number that grows with each recorded call; count() takes the
            // lock itself, so the lock is taken only after the reply is sent.
            c.send(m.createReply(uint(count() + 1)));
        } else {
            // Any other member is left unhandled and not recorded.
            return false;
        }
        QMutexLocker lock(&m_mutex);
        m_calls.append(call);
        return true;
    }
    mutable QMutex m_mutex;
    QList<Call> m_calls;
};

// Built after the fake has started; engine is a raw view into the Haptics that owns it, and both
// backends use the session bus and kAppId.
struct Rig {
    VirtualClock clock;
    FeedbackdHapticEngine* engine = nullptr;
    std::unique_ptr<Haptics> haptics;

    explicit Rig(bool haptic) {
        auto engine_ = std::make_unique<FeedbackdHapticEngine>(QDBusConnection::sessionBus(),
                                                               haptic, kAppId, clock);
        engine = engine_.get();
        haptics = std::make_unique<Haptics>(
            std::move(engine_),
            std::make_unique<FeedbackdFeedbackGenerators>(QDBusConnection::sessionBus(), kAppId));
    }
};

// Sums the step durations, giving the pattern's length in milliseconds.
uint total(const Steps& steps) {
    uint sum = 0;
    for (const auto& s : steps)
        sum += s.second;
    return sum;
}
} // namespace

class TestFeedbackd : public QObject {
    Q_OBJECT
private slots:
    void chooserPicksFeedbackdWithMotor();
    void chooserWithoutMotorOrService();
    void patternSteps_data();
    void patternSteps();
    void hugFeelsLikeItsCurve();
    void overlappingPatternsBothPlay();
    void liveTouchFollowsTheFinger();
    void liveTouchFallsSilentAfterThirtySeconds();
    void fallbackEvents();
    void failedVibrateFallsBack();
    void serviceRestartForgetsLiveTouch();
};

void TestFeedbackd::chooserPicksFeedbackdWithMotor() {
    FakeFeedbackd fake(true);
    QVERIFY(fake.service.start());
    QTemporaryDir noInput;
    VirtualClock clock;
    // The empty directory yields no input device, so the choice rests on feedbackd alone.
    HapticBackends backends =
        createLinuxHapticBackends(kAppId, clock, QDBusConnection::sessionBus(), noInput.path());
    QCOMPARE(backends.description, QStringLiteral("feedbackd"));
    QVERIFY(backends.engine->supported());
    QVERIFY(dynamic_cast<FeedbackdHapticEngine*>(backends.engine.get()));
    QVERIFY(dynamic_cast<FeedbackdFeedbackGenerators*>(backends.fallback.get()));
}

void TestFeedbackd::chooserWithoutMotorOrService() {
    QTemporaryDir noInput;
    VirtualClock clock;
    {
        // The scope stops the fake, so the second chooser sees neither service nor motor and falls
        // back to no feedback at all.
        FakeFeedbackd fake(false);
        QVERIFY(fake.service.start());
        HapticBackends backends =
            createLinuxHapticBackends(kAppId, clock, QDBusConnection::sessionBus(), noInput.path());
        QVERIFY(!backends.engine->supported());
        QVERIFY(dynamic_cast<FeedbackdFeedbackGenerators*>(backends.fallback.get()));
        // Patterns still reach feedbackd, as events.
        Haptics haptics(std::move(backends));
        // With no haptic interface, hug reaches feedbackd as the event message-new-instant.
        haptics.play(P::hug);
        QTRY_COMPARE(fake.count(), 1);
        QCOMPARE(fake.last().event, QStringLiteral("message-new-instant"));
    }
    HapticBackends none =
        createLinuxHapticBackends(kAppId, clock, QDBusConnection::sessionBus(), noInput.path());
    QVERIFY(!none.engine->supported());
    QVERIFY(dynamic_cast<NoFeedbackGenerators*>(none.fallback.get()));
    QVERIFY(none.description.startsWith(QStringLiteral("none")));
}

void TestFeedbackd::patternSteps_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<Steps>("expected");
    // Taps last 45 ms minus 25 ms per unit of sharpness.
    QTest::newRow("heartbeat") << int(P::heartbeat)
                               << Steps{{1.0, 39}, {0.5, 61}, {0, 60}, {0.7, 40}, {0, 650},
                                        {1.0, 39}, {0.5, 61}, {0, 60}, {0.7, 40}};
    QTest::newRow("kiss") << int(P::kiss) << Steps{{0.8, 23}, {0, 97}, {0.55, 20}};
    QTest::newRow("pttStart") << int(P::pttStart) << Steps{{0.7, 25}};
    // Silence is a step of magnitude 0, so each list adds up to the pattern's length: pttEnd is 30
    // + 50 + 30 = 110 ms, the same stop time as in the evdev test.
    QTest::newRow("pttEnd") << int(P::pttEnd) << Steps{{0.5, 30}, {0, 50}, {0.35, 30}};
    QTest::newRow("partnerStart") << int(P::partnerStart) << Steps{{0.5, 37}, {0.3, 103}};
    QTest::newRow("connected") << int(P::connected)
                               << Steps{{0.4, 35}, {0, 65}, {0.6, 30}, {0, 70}, {0.9, 23}};
}

void TestFeedbackd::patternSteps() {
    QFETCH(int, pattern);
    QFETCH(Steps, expected);
    FakeFeedbackd fake(true);
    QVERIFY(fake.service.start());
    Rig rig(true);
    rig.haptics->play(P(pattern));
    // The fake records in its own thread, so the count is polled rather than read once.
    QTRY_COMPARE(fake.count(), 1);
    const Call call = fake.last();
    QCOMPARE(call.method, QStringLiteral("Vibrate"));
    QCOMPARE(call.appId, kAppId);
    QCOMPARE(call.steps.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Magnitudes are computed doubles and are compared within 1e-6; durations must match
        // exactly.
        QVERIFY2(
            qAbs(call.steps[i].first - expected[i].first) < 1e-6,
            qPrintable(QStringLiteral("step %1 magnitude %2").arg(i).arg(call.steps[i].first)));
        QCOMPARE(call.steps[i].second, expected[i].second);
    }
}

void TestFeedbackd::hugFeelsLikeItsCurve() {
    FakeFeedbackd fake(true);
    QVERIFY(fake.service.start());
    Rig rig(true);
    rig.haptics->play(P::hug);
    QTRY_COMPARE(fake.count(), 1);
    const Steps steps = fake.last().steps;
    // The hug takes 1700 ms in all, cut into 40 to 90 steps of at most 40 ms, with its peak step
    // starting between 660 and 720 ms and ending at 0.03 or below.
    QCOMPARE(total(steps), 1700u);
    QVERIFY(steps.size() >= 40 && steps.size() <= 90);
    QCOMPARE(steps.first().first, 0.16); // 0.15 rising, sampled in the middle of 20 ms
    QVERIFY(steps.last().first <= 0.03);
    uint at = 0;
    double previous = 0;
    double peak = 0;
    uint peakAt = 0;
    for (const auto& [magnitude, duration] : steps) {
        QVERIFY(duration <= 40);
        // The step that starts at 0.7 s is the top.
        if (at <= 700)
            QVERIFY(magnitude >= previous);
        else
            QVERIFY(magnitude <= previous + 1e-9);
        if (magnitude > peak) {
            peak = magnitude;
            peakAt = at;
        }
        previous = magnitude;
        // at becomes the start time of the next step.
        at += duration;
    }
    QCOMPARE(peak, 1.0);
    QVERIFY(peakAt >= 660 && peakAt <= 720);
}

void TestFeedbackd::overlappingPatternsBothPlay() {
    FakeFeedbackd fake(true);
    QVERIFY(fake.service.start());
    Rig rig(true);
    rig.haptics->play(P::hug);
    rig.clock.advance(500ms);
    rig.haptics->play(P::kiss);
    QTRY_COMPARE(fake.count(), 2);
    const Steps steps = fake.last().steps;
    // What is left of the hug, with the kiss's first tap on top of it.
    QCOMPARE(total(steps), 1200u);
    QCOMPARE(steps.first().first, 0.8);
    // Once the hug is over, a pattern starts from a silent motor again.
    rig.clock.advance(2s);
    rig.haptics->play(P::pttStart);
    QTRY_COMPARE(fake.count(), 3);
    // At 2500 ms the 1700 ms hug is over, so pttStart goes out as its own single step.
    QCOMPARE(fake.last().steps, (Steps{{0.7, 25}}));
}

void TestFeedbackd::liveTouchFollowsTheFinger() {
    FakeFeedbackd fake(true);
    QVERIFY(fake.service.start());
    Rig rig(true);
    rig.haptics->touch(0.5f, 0.5f);
    QTRY_COMPARE(fake.count(), 2);
    // A touch first sends full magnitude and then the value, each for the 30 s window; after 10 s
    // the new value gets 30000 − 10000 = 20000 ms, and only the first coordinate sets the
    // magnitude.
    QCOMPARE(fake.calls()[0].steps, (Steps{{1.0, 30000}}));
    QCOMPARE(fake.calls()[1].steps, (Steps{{0.5, 30000}}));
    rig.clock.advance(10s);
    rig.haptics->touch(0.8f, 0.9f);
    QTRY_COMPARE(fake.count(), 3);
    QCOMPARE(fake.last().steps, (Steps{{0.8, 20000}}));
    rig.haptics->touch(0, 0);
    QTRY_COMPARE(fake.count(), 4);
    // A release sends an empty step list.
    QCOMPARE(fake.last().steps, Steps{});
    // Released and idle: a value at the threshold sends nothing.
    rig.haptics->touch(0.01f, 1);
    rig.haptics->play(P::pttStart);
    // The count moves from 4 to 5 only through pttStart, which shows that the threshold touch sent
    // nothing.
    QTRY_COMPARE(fake.count(), 5);
    QCOMPARE(fake.last().steps, (Steps{{0.7, 25}}));
}

void TestFeedbackd::liveTouchFallsSilentAfterThirtySeconds() {
    FakeFeedbackd fake(true);
    QVERIFY(fake.service.start());
    Rig rig(true);
    rig.haptics->touch(0.6f, 0.5f);
    QTRY_COMPARE(fake.count(), 2);
    // 31 s passes the 30000 ms window, so the next value sends an empty list while the touch still
    // counts as running.
    rig.clock.advance(31s);
    rig.haptics->touch(0.7f, 0.5f);
    QTRY_COMPARE(fake.count(), 3);
    QCOMPARE(fake.last().steps, Steps{});
    QVERIFY(rig.haptics->isTouchRunning());
    // Only a release and a new value start another 30 s.
    rig.haptics->touch(0, 0);
    rig.haptics->touch(0.7f, 0.5f);
    // The release and the new value add two calls, 3 + 2 = 5, and the new value gets a full 30000
    // ms.
    QTRY_COMPARE(fake.count(), 5);
    QCOMPARE(fake.last().steps, (Steps{{0.7, 30000}}));
}

void TestFeedbackd::fallbackEvents() {
    FakeFeedbackd fake(false);
    QVERIFY(fake.service.start());
    Rig rig(false);
    QVERIFY(!rig.haptics->supported());
    // With the haptic interface absent, every pattern becomes one TriggerFeedback call with
    // timeout -1; the expected list follows allPatterns' order.
    for (P pattern : Haptics::allPatterns())
        rig.haptics->play(pattern);
    QTRY_COMPARE(fake.count(), 7);
    QStringList events;
    for (const Call& call : fake.calls()) {
        QCOMPARE(call.method, QStringLiteral("TriggerFeedback"));
        QCOMPARE(call.appId, kAppId);
        QCOMPARE(call.timeout, -1);
        events.append(call.event);
    }
    const QString success = QStringLiteral("message-new-instant");
    const QString impact = QStringLiteral("button-pressed");
    QCOMPARE(events, (QStringList{success, success, impact, impact, impact, impact, success}));
}

void TestFeedbackd::failedVibrateFallsBack() {
    FakeFeedbackd fake(true);
    QVERIFY(fake.service.start());
    Rig rig(true);
    fake.failVibrate = true;
    rig.haptics->play(P::kiss);
    QTRY_COMPARE(fake.count(), 1);
    // Polled because the failure comes back from the service thread; once start() reports false,
    // the next kiss goes out as a button-pressed event.
    QTRY_VERIFY(!rig.engine->start());
    rig.haptics->play(P::kiss);
    QTRY_COMPARE(fake.count(), 2);
    QCOMPARE(fake.last().method, QStringLiteral("TriggerFeedback"));
    QCOMPARE(fake.last().event, QStringLiteral("button-pressed"));
}

void TestFeedbackd::serviceRestartForgetsLiveTouch() {
    FakeFeedbackd fake(true);
    QVERIFY(fake.service.start());
    Rig rig(true);
    rig.haptics->touch(0.5f, 0.5f);
    QVERIFY(rig.haptics->isTouchRunning());
    QTRY_COMPARE(fake.count(), 2);
    // Dropping and retaking the name makes the engine forget the live touch; a new touch then
    // costs two calls again, full and then 0.4, taking the count from 2 to 4.
    fake.service.reregister();
    QTRY_VERIFY(!rig.haptics->isTouchRunning());
    rig.haptics->touch(0.4f, 0.5f);
    QTRY_COMPARE(fake.count(), 4);
    QCOMPARE(fake.last().steps, (Steps{{0.4, 30000}}));
}

// Runs without a GUI; the QTRY macros spin the event loop while they poll.
QTEST_GUILESS_MAIN(TestFeedbackd)
#include "tst_feedbackd.moc"

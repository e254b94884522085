// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/Haptics.h"
#include "platform/linux/EvdevHapticEngine.h"
#include "platform/testing/RecordingHapticEngine.h"
#include "platform/testing/VirtualClock.h"

#include <QTemporaryDir>
#include <QTest>

using namespace amarel;
using namespace std::chrono_literals;
using P = Haptics::Pattern;

namespace {
// Records each motor command with the virtual time it came at:
// "<ms> rumble <strong %> <weak %> <ms>" or "<ms> stop".
class RecordingMotor final : public RumbleMotor {
public:
    // Takes the clock's time at construction, so every logged time counts milliseconds from the
    // motor's creation.
    explicit RecordingMotor(VirtualClock& clock)
        : m_clock(clock)
        , m_start(clock.now()) {}
    // Both pointers must be set before the first command: add() writes through log
    // unconditionally, and failRumble lets the Rig switch failures on after the motor has been
    // moved into the engine.
    QStringList* log = nullptr;
    bool* failRumble = nullptr;
    bool openResult = true;

    bool open() override { return openResult; }
    // Logs strengths as rounded percentages of 0xFFFF, e.g. 32767 gives qRound(49.999) = 50; the
    // line is logged even when the call then reports failure.
    bool rumble(quint16 strong, quint16 weak, int durationMs) override {
        add(QStringLiteral("rumble %1 %2 %3")
                .arg(qRound(strong * 100.0 / 0xFFFF))
                .arg(qRound(weak * 100.0 / 0xFFFF))
                .arg(durationMs));
        return !(failRumble && *failRumble);
    }
    bool stop() override {
        add(QStringLiteral("stop"));
        return true;
    }

private:
    void add(const QString& what) {
        log->append(QString::number(m_start.msecsTo(m_clock.now())) + " " + what);
    }
    VirtualClock& m_clock;
    QDateTime m_start;
};

// The motor points at log, failRumble and clock, so haptics is declared last and destroyed first;
// fallback is a raw pointer into the Haptics it was moved into, kept to check what it was given.
struct Rig {
    VirtualClock clock;
    QStringList log;
    bool failRumble = false;
    RecordingFeedbackGenerators* fallback = nullptr;
    std::unique_ptr<Haptics> haptics;

    explicit Rig(bool opens = true) {
        auto motor = std::make_unique<RecordingMotor>(clock);
        motor->log = &log;
        motor->failRumble = &failRumble;
        motor->openResult = opens;
        auto fallback_ = std::make_unique<RecordingFeedbackGenerators>();
        fallback = fallback_.get();
        haptics = std::make_unique<Haptics>(
            std::make_unique<EvdevHapticEngine>(std::move(motor), clock), std::move(fallback_));
    }
};
} // namespace

class TestEvdevHaptics : public QObject {
    Q_OBJECT
private slots:
    void stepsFollowTheClock();
    void overlappingPatternsBothPlay();
    void liveTouchAndRelease();
    void failingMotorFallsBack();
    void deviceThatCannotOpen();
    void noDeviceFound();
};

void TestEvdevHaptics::stepsFollowTheClock() {
    Rig rig;
    rig.haptics->play(P::pttEnd);
    // Only the first step goes out at once; the rest wait for their time.
    QCOMPARE(rig.log, QStringList{"0 rumble 50 30 30"});
    rig.clock.advance(29ms);
    QCOMPARE(rig.log.size(), 1);
    rig.clock.advance(200ms);
    // pttEnd's timing: 30 ms on and stopped at 30, 50 ms quiet, the second tap at 30 + 50 = 80 and
    // its stop at 80 + 30 = 110.
    QCOMPARE(rig.log,
             (QStringList{"0 rumble 50 30 30", "30 stop", "80 rumble 35 21 30", "110 stop"}));
    // A motor that accepts every command leaves the fallback unused.
    QVERIFY(rig.fallback->given.isEmpty());
}

void TestEvdevHaptics::overlappingPatternsBothPlay() {
    Rig rig;
    rig.haptics->play(P::connected);
    rig.clock.advance(150ms);
    rig.haptics->play(P::pttStart);
    rig.clock.advance(1s);
    // connected: taps at 0, 100, 200; pttStart at 150 on top, then connected's last tap.
    QCOMPARE(rig.log,
             (QStringList{"0 rumble 40 16 35", "35 stop", "100 rumble 60 36 30", "130 stop",
                          "150 rumble 70 56 25", "175 stop", "200 rumble 90 81 23", "223 stop"}));
}

void TestEvdevHaptics::liveTouchAndRelease() {
    Rig rig;
    rig.haptics->touch(0.5f, 0.5f);
    rig.clock.advance(2s);
    rig.haptics->touch(0.8f, 0.9f);
    rig.clock.advance(1s);
    rig.haptics->touch(0, 0);
    // A touch starts at full strength, then follows the value for a 30 s window; at 2000 ms the
    // new value gets 30000 − 2000 = 28000 ms with weak 72 = 80 × 0.9, and touch(0, 0) stops the
    // motor.
    QCOMPARE(rig.log, (QStringList{"0 rumble 100 50 30000", "0 rumble 50 25 30000",
                                   "2000 rumble 80 72 28000", "3000 stop"}));
    // The 30 s event ends by itself when held on.
    rig.log.clear();
    rig.haptics->touch(0.4f, 0.5f);
    rig.clock.advance(40s);
    QCOMPARE(rig.log.last(), QStringLiteral("33000 stop"));
}

void TestEvdevHaptics::failingMotorFallsBack() {
    Rig rig;
    // A refused rumble sends kiss and hug to the fallback, and a touch does not stay running.
    rig.failRumble = true;
    rig.haptics->play(P::kiss);
    QCOMPARE(rig.fallback->given, QStringList{"impactMedium"});
    rig.haptics->play(P::hug);
    QCOMPARE(rig.fallback->given, (QStringList{"impactMedium", "success"}));
    rig.haptics->touch(0.5f, 0.5f);
    QVERIFY(!rig.haptics->isTouchRunning());
}

void TestEvdevHaptics::deviceThatCannotOpen() {
    Rig rig(false);
    // A device that fails to open still counts as supported; its patterns go to the fallback and
    // the motor gets no command.
    QVERIFY(rig.haptics->supported());
    rig.haptics->play(P::connected);
    QCOMPARE(rig.fallback->given, QStringList{"success"});
    QVERIFY(rig.log.isEmpty());
}

void TestEvdevHaptics::noDeviceFound() {
    QTemporaryDir empty;
    // An empty directory and a missing one both yield no device path; an engine without a motor is
    // unsupported and create() gives a false result.
    QVERIFY(EvdevRumbleMotor::findDevice(empty.path()).isEmpty());
    QVERIFY(EvdevRumbleMotor::findDevice(empty.path() + "/missing").isEmpty());
    EvdevHapticEngine engine(nullptr);
    QVERIFY(!engine.supported());
    QVERIFY(!engine.create());
}

QTEST_GUILESS_MAIN(TestEvdevHaptics)
#include "tst_evdevhaptics.moc"

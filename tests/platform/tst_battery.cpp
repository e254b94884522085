// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/SystemBattery.h"
#include "platform/testing/VirtualClock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace amarel;

// Registers Battery::State with the meta-type system so that QTest::addColumn and QTEST in
// powerSupply can store and compare it as a data column.
Q_DECLARE_METATYPE(amarel::Battery::State)

namespace {

// UPower's display device as a test service on its own bus connection.
class FakeDisplayDevice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.Device")
    Q_PROPERTY(double Percentage MEMBER percentage)
    Q_PROPERTY(uint State MEMBER state)
    Q_PROPERTY(bool IsPresent MEMBER isPresent)
public:
    // These defaults are what upowerDisplayDevice reads first: a Percentage of 42.0 is expected as
    // a level of 0.42, and a State of 1 as Battery::State::charging.
    double percentage = 42.0;
    uint state = 1;
    // upowerWithoutBatteryFallsBack sets this to false, and then SystemBattery is expected to
    // report the power-supply directory as its source instead.
    bool isPresent = true;
};

// The fake device is registered at this object path, and the PropertiesChanged signal in
// upowerDisplayDevice is sent from the same path.
const QString devicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");

// Creates any missing parent directories first, so a path such as BAT0/capacity works in an empty
// temporary directory; a failed open makes QVERIFY return from this helper only.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes when it leaves scope, so the content is on disk before a SystemBattery
    // reads it.
    file.write(content);
}

} // namespace

// The power supply class in a temporary directory, and UPower on a private bus (a DBUS test,
// the private session bus standing in for the system bus).
class TestBattery : public QObject {
    Q_OBJECT
private slots:
    void powerSupply_data();
    void powerSupply();
    void powerSupplyIsPolled();
    void nothingWhileMonitoringIsOff();
    void upowerDisplayDevice();
    void upowerWithoutBatteryFallsBack();
};

// An empty present or capacity means that file is not written at all. A level is the capacity
// percentage over 100, for example "57\n" gives 0.57, so a trailing newline must be tolerated. A
// level of -1.0 with State::unknown means no reading: no capacity file, present "0", or only Mains
// supplies.
void TestBattery::powerSupply_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("present");
    QTest::addColumn<QByteArray>("capacity");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<double>("level");
    QTest::addColumn<Battery::State>("state");
    QTest::newRow("charging") << QByteArray("Battery") << QByteArray("1") << QByteArray("57\n")
                              << QByteArray("Charging\n") << 0.57 << Battery::State::charging;
    QTest::newRow("discharging") << QByteArray("Battery") << QByteArray() << QByteArray("9")
                                 << QByteArray("Discharging") << 0.09 << Battery::State::unplugged;
    QTest::newRow("full") << QByteArray("Battery") << QByteArray("1") << QByteArray("100")
                          << QByteArray("Full") << 1.0 << Battery::State::full;
    QTest::newRow("plugged, not charging")
        << QByteArray("Battery") << QByteArray("1") << QByteArray("80")
        << QByteArray("Not charging") << 0.8 << Battery::State::full;
    QTest::newRow("no capacity") << QByteArray("Battery") << QByteArray("1") << QByteArray("")
                                 << QByteArray("Unknown") << -1.0 << Battery::State::unknown;
    QTest::newRow("not present") << QByteArray("Battery") << QByteArray("0") << QByteArray("50")
                                 << QByteArray("Discharging") << -1.0 << Battery::State::unknown;
    QTest::newRow("mains only") << QByteArray("Mains") << QByteArray("1") << QByteArray("50")
                                << QByteArray("Charging") << -1.0 << Battery::State::unknown;
}

void TestBattery::powerSupply() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, present);
    QFETCH(QByteArray, capacity);
    QFETCH(QByteArray, status);
    QTemporaryDir dir;
    // A Mains entry is written for every row, so the battery has to be picked out from among other
    // supply directories, and a Mains-only setup yields no reading.
    writeFile(dir.filePath(QStringLiteral("AC/type")), "Mains");
    writeFile(dir.filePath(QStringLiteral("BAT0/type")), type);
    if (!present.isEmpty())
        writeFile(dir.filePath(QStringLiteral("BAT0/present")), present);
    if (!capacity.isEmpty())
        writeFile(dir.filePath(QStringLiteral("BAT0/capacity")), capacity);
    writeFile(dir.filePath(QStringLiteral("BAT0/status")), status);

    VirtualClock clock;
    // A named connection that was never opened gives no D-Bus, so every row expects the directory
    // to be the source.
    SystemBattery battery(clock, QDBusConnection(QStringLiteral("not connected")), dir.path());
    // Nothing is read before monitoring is switched on; see nothingWhileMonitoringIsOff.
    battery.setMonitoringEnabled(true);
    QCOMPARE(battery.source(), SystemBattery::Source::powerSupply);
    QTEST(battery.level(), "level");
    QTEST(battery.state(), "state");
}

void TestBattery::powerSupplyIsPolled() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("BAT1/type")), "Battery");
    writeFile(dir.filePath(QStringLiteral("BAT1/capacity")), "50");
    writeFile(dir.filePath(QStringLiteral("BAT1/status")), "Discharging");
    VirtualClock clock;
    SystemBattery battery(clock, QDBusConnection(QStringLiteral("not connected")), dir.path());
    int levels = 0;
    int states = 0;
    battery.onLevelChanged = [&] { ++levels; };
    battery.onStateChanged = [&] { ++states; };
    battery.setMonitoringEnabled(true);
    QCOMPARE(battery.level(), 0.5);
    // Baselines are taken after enabling because the first reading may itself call the callbacks;
    // later checks count only changes seen by polling.
    const int levelsAtStart = levels;
    const int statesAtStart = states;

    writeFile(dir.filePath(QStringLiteral("BAT1/capacity")), "49");
    // One millisecond short of PollInterval the new capacity of 49 is not yet read, so the level
    // stays 0.5 and the poll happens only at the full interval.
    clock.advance(SystemBattery::PollInterval - Milliseconds(1));
    QCOMPARE(battery.level(), 0.5);
    clock.advance(Milliseconds(1));
    QCOMPARE(battery.level(), 0.49);
    QCOMPARE(levels, levelsAtStart + 1);
    // The status file did not change, so only the level callback ran.
    QCOMPARE(states, statesAtStart);

    writeFile(dir.filePath(QStringLiteral("BAT1/status")), "Charging");
    // The next poll falls a full interval after the previous one, which is where the Charging
    // status is picked up.
    clock.advance(SystemBattery::PollInterval);
    QCOMPARE(battery.state(), Battery::State::charging);
    QCOMPARE(states, statesAtStart + 1);
    // An unchanged reading calls nobody.
    clock.advance(SystemBattery::PollInterval);
    QCOMPARE(levels, levelsAtStart + 1);
    QCOMPARE(states, statesAtStart + 1);
}

void TestBattery::nothingWhileMonitoringIsOff() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("BAT0/type")), "Battery");
    writeFile(dir.filePath(QStringLiteral("BAT0/capacity")), "70");
    VirtualClock clock;
    SystemBattery battery(clock, QDBusConnection(QStringLiteral("not connected")), dir.path());
    // Before monitoring starts, the level is -1.0 and the state unknown even though the capacity
    // file already exists.
    QCOMPARE(battery.level(), -1.0);
    QCOMPARE(battery.state(), Battery::State::unknown);
    battery.setMonitoringEnabled(true);
    QCOMPARE(battery.level(), 0.7);
    battery.setMonitoringEnabled(false);
    QCOMPARE(battery.level(), -1.0);
    // Switching monitoring off resets the level and leaves no timer running on the clock, so
    // polling stops.
    QCOMPARE(clock.activeTimers(), 0);
}

void TestBattery::upowerDisplayDevice() {
    // The fake UPower lives on its own named connection, so SystemBattery reaches it over the
    // session bus like a separate service.
    QDBusConnection service =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-upower"));
    QVERIFY2(service.isConnected(), "needs a session bus (DBUS test)");
    FakeDisplayDevice device;
    QVERIFY(service.registerObject(devicePath, &device, QDBusConnection::ExportAllProperties));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.UPower")));

    VirtualClock clock;
    // A nonexistent directory rules out the power-supply source, so the readings can only come
    // from UPower.
    SystemBattery battery(clock, QDBusConnection::sessionBus(), QStringLiteral("/nonexistent"));
    int levels = 0;
    battery.onLevelChanged = [&] { ++levels; };
    battery.setMonitoringEnabled(true);
    // QTRY_COMPARE spins the event loop, because the source is found through asynchronous D-Bus
    // replies.
    QTRY_COMPARE(battery.source(), SystemBattery::Source::upower);
    QCOMPARE(battery.level(), 0.42);
    QCOMPARE(battery.state(), Battery::State::charging);

    // PropertiesChanged carries the interface name, a map of changed values and a list of
    // invalidated names; Percentage 43.0 is expected as 0.43, and State 2 as unplugged.
    QDBusMessage changed =
        QDBusMessage::createSignal(devicePath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    changed << QStringLiteral("org.freedesktop.UPower.Device")
            << QVariantMap{{QStringLiteral("Percentage"), 43.0}, {QStringLiteral("State"), 2u}}
            << QStringList();
    QVERIFY(service.send(changed));
    QTRY_COMPARE(battery.level(), 0.43);
    QCOMPARE(battery.state(), Battery::State::unplugged);
    // Two level callbacks: one for the first reading of 0.42 and one for the signalled 0.43.
    QCOMPARE(levels, 2);

    battery.setMonitoringEnabled(false);
    QCOMPARE(battery.level(), -1.0);
    // The UPower name is released here because upowerWithoutBatteryFallsBack registers it again
    // from another connection.
    service.unregisterService(QStringLiteral("org.freedesktop.UPower"));
    service.unregisterObject(devicePath);
}

void TestBattery::upowerWithoutBatteryFallsBack() {
    QDBusConnection service =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-upower-2"));
    QVERIFY(service.isConnected());
    FakeDisplayDevice device;
    device.isPresent = false;
    QVERIFY(service.registerObject(devicePath, &device, QDBusConnection::ExportAllProperties));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.UPower")));

    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("BAT0/type")), "Battery");
    writeFile(dir.filePath(QStringLiteral("BAT0/capacity")), "33");
    VirtualClock clock;
    SystemBattery battery(clock, QDBusConnection::sessionBus(), dir.path());
    battery.setMonitoringEnabled(true);
    // Because the display device reports no battery present, the source settles on the directory,
    // which gives 33 / 100 = 0.33.
    QTRY_COMPARE(battery.source(), SystemBattery::Source::powerSupply);
    QCOMPARE(battery.level(), 0.33);
    service.unregisterService(QStringLiteral("org.freedesktop.UPower"));
    service.unregisterObject(devicePath);
}

QTEST_GUILESS_MAIN(TestBattery)
#include "tst_battery.moc"

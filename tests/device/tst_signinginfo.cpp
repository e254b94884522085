// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/SigningInfo.h"
#include "platform/testing/FakeNotifications.h"
#include "platform/testing/FakeUrlOpener.h"
#include "platform/testing/VirtualClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace amarel;

namespace {

// What a signed profile looks like around its property list: DER bytes before and after.
const QByteArray derHead("0\x82\x0b\x1a\x06\x09*\x86H\x86\xf7\r\x01\x07\x02\xa0\x82\x0b\x0b", 20);
const QByteArray derTail("\xa0\x82\x03\x30\x00\x31\x82\x01\xff\x00", 10);

// Wraps a dictionary body in the XML declaration, DOCTYPE and root dict of a property list, so
// each row varies only what sits inside the root dictionary.
QByteArray plist(const QByteArray& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dictBody + "</dict>\n</plist>";
}

// Holds keys of most value kinds a profile carries (string, date, array of data, a nested dict
// with a boolean and an array, integer, real) but no ExpirationDate, so a parser must step over
// each of them to reach an expiry appended after it.
const QByteArray typicalBody = "\t<key>AppIDName</key>\n\t<string>Amarel</string>\n"
                               "\t<key>CreationDate</key>\n\t<date>2026-01-01T09:00:00Z</date>\n"
                               "\t<key>DeveloperCertificates</key>\n\t<array>\n"
                               "\t\t<data>\n\t\tMIIFxjCCBK6gAwIBAgIQ\n\t\t</data>\n\t</array>\n"
                               "\t<key>Entitlements</key>\n\t<dict>\n"
                               "\t\t<key>get-task-allow</key>\n\t\t<true/>\n"
                               "\t\t<key>keychain-access-groups</key>\n"
                               "\t\t<array><string>ABC.*</string></array>\n\t</dict>\n"
                               "\t<key>TimeToLive</key>\n\t<integer>7</integer>\n"
                               "\t<key>Version</key>\n\t<real>1.0</real>\n";

// Reads "expiry.hours" as "H%n" and "expiry.days" as "D%n".
class ExpiryTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    // Context, disambiguation and count are ignored here; the %n in the returned text is left for
    // QCoreApplication::translate to replace with the count the caller passes, so "expiry.days"
    // with 3 reads as "D3". An empty result makes Qt fall back to the source text.
    QString translate(const char*, const char* source, const char*, int) const override {
        if (qstrcmp(source, "expiry.hours") == 0)
            return QStringLiteral("H%n");
        if (qstrcmp(source, "expiry.days") == 0)
            return QStringLiteral("D%n");
        return {};
    }
};

} // namespace

class TestSigningInfo : public QObject {
    Q_OBJECT

    QTemporaryDir m_bundleDir;

    // Writes the file name the bundle is read from, inside the directory shared by all tests;
    // WriteOnly truncates, so each call replaces what an earlier test left. True only when the
    // file opened and every byte was written.
    bool writeProfile(const QByteArray& bytes) {
        QFile file(m_bundleDir.filePath(QStringLiteral("embedded.mobileprovision")));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Fixed noon UTC start for every virtual clock, so expiry times in the rows are plain offsets
    // in seconds from it.
    static QDateTime start() { return QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC); }

private slots:
    void parsesTheProfile_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QDateTime>("expected"); // invalid: absent

        // ISO text with a trailing Z; the expected value below is the same instant in UTC, so a
        // parse that dropped the zone would fail the comparison.
        const QByteArray expiry =
            "\t<key>ExpirationDate</key>\n\t<date>2026-01-08T12:00:00Z</date>\n";
        const QDateTime date(QDate(2026, 1, 8), QTime(12, 0), Qt::UTC);
        const QByteArray full = derHead + plist(typicalBody + expiry) + derTail;

        QTest::newRow("profile with an expiry") << full << date;
        QTest::newRow("bare property list") << plist(expiry) << date;
        // A stray "</plist>" ahead of the list means the parser cannot cut the list at the first
        // closing tag it meets; it has to begin at the XML declaration.
        QTest::newRow("closing tag in the bytes before the list")
            << QByteArray("</plist>") + full << date;
        QTest::newRow("without ExpirationDate")
            << derHead + plist(typicalBody) + derTail << QDateTime();
        // The value must be a date element; the same text inside a string element counts as
        // absent.
        QTest::newRow("ExpirationDate not a date")
            << plist("<key>ExpirationDate</key><string>2026-01-08T12:00:00Z</string>")
            << QDateTime();
        QTest::newRow("date that does not parse")
            << plist("<key>ExpirationDate</key><date>next tuesday</date>") << QDateTime();
        // ExpirationDate is read only as a key of a root dictionary; a date inside a root array is
        // ignored.
        QTest::newRow("root is an array")
            << QByteArray("<?xml version=\"1.0\"?><plist><array><date>2026-01-08T12:00:00Z"
                          "</date></array></plist>")
            << QDateTime();
        QTest::newRow("key without value") << plist("<key>ExpirationDate</key>") << QDateTime();
        // One unrecognised element voids the whole list even though a valid expiry follows it; a
        // mismatched closing tag in the next row does the same.
        QTest::newRow("unknown element") << plist("<key>A</key><blob/>" + expiry) << QDateTime();
        QTest::newRow("not well-formed")
            << plist("<key>A</key><string>x</strong>" + expiry) << QDateTime();
        // Cutting three bytes before "</plist>" leaves the text ending in "</dic", so the root
        // dictionary never closes and the DER tail is gone as well.
        QTest::newRow("truncated container")
            << full.left(full.indexOf("</plist>") - 3) << QDateTime();
        // Same bytes as the full profile minus its XML declaration: without the declaration the
        // list is not found at all.
        QTest::newRow("no XML declaration")
            << derHead + full.mid(full.indexOf("<plist")) + derTail << QDateTime();
        // Fourteen bytes ending in a partial declaration; the result must be absent.
        QTest::newRow("garbage") << QByteArray("\x00\x01\x02garbage<?xm", 14) << QDateTime();
        QTest::newRow("empty") << QByteArray() << QDateTime();
    }
    void parsesTheProfile() {
        QFETCH(QByteArray, profile);
        QFETCH(QDateTime, expected);
        const auto date = SigningInfo::parseExpirationDate(profile);
        // An invalid expected value stands for absent, so presence is compared first and the value
        // only when one was parsed.
        QCOMPARE(date.has_value(), expected.isValid());
        if (date)
            QCOMPARE(*date, expected);
    }

    // The profile is read once and kept: after the file is deleted the same instance still reports
    // the date, while a new instance finds nothing.
    void readsTheBundleResourceOnce() {
        QVERIFY(writeProfile(derHead +
                             plist("<key>ExpirationDate</key><date>2026-03-01T00:00:00Z"
                                   "</date>") +
                             derTail));
        FakeNotifications notifications;
        VirtualClock clock(start());
        SigningInfo info(notifications, BundleInfo(m_bundleDir.path()), clock);
        QCOMPARE(info.expirationDate(),
                 std::optional(QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC)));
        QVERIFY(QFile::remove(m_bundleDir.filePath(QStringLiteral("embedded.mobileprovision"))));
        QVERIFY(info.expirationDate());

        SigningInfo fresh(notifications, BundleInfo(m_bundleDir.path()), clock);
        QVERIFY(!fresh.expirationDate());
    }

    void reminders_data() {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<qint64>("day"); // seconds from now of the 24 h reminder, -1: none
        QTest::addColumn<qint64>("threeHours");
        QTest::newRow("2 h 30 min: none") << qint64(9000) << qint64(-1) << qint64(-1);
        // Reminders fall 86400 s and 10800 s before expiry (90000 − 86400 = 3600, 90000 − 10800 =
        // 79200); each is kept only when more than 60 s ahead, then floored to a whole minute:
        // 86430 puts the 24 h time 30 s ahead (dropped) and the 3 h time at 75630, floored to
        // 75600.
        QTest::newRow("25 h: both") << qint64(90000) << qint64(3600) << qint64(79200);
        QTest::newRow("24 h 30 s: only 3 h, at the minute")
            << qint64(86430) << qint64(-1) << qint64(75600);
        QTest::newRow("24 h 60 s: the 24 h one is not later than a minute")
            << qint64(86460) << qint64(-1) << qint64(75660);
        // 61 s ahead passes the more-than-a-minute rule and is floored to 60; the 3 h time 75661
        // likewise becomes 75660.
        QTest::newRow("24 h 61 s: seconds dropped") << qint64(86461) << qint64(60) << qint64(75660);
        QTest::newRow("3 h 1 min 1 s") << qint64(10861) << qint64(-1) << qint64(60);
        QTest::newRow("already expired") << qint64(-600) << qint64(-1) << qint64(-1);
    }
    void reminders() {
        QFETCH(qint64, secondsLeft);
        QFETCH(qint64, day);
        QFETCH(qint64, threeHours);
        VirtualClock clock(start());
        // The expiry is written as an ISO string offset from start, so the expected times depend
        // only on secondsLeft.
        QVERIFY(writeProfile(plist("<key>ExpirationDate</key><date>" +
                                   start().addSecs(secondsLeft).toString(Qt::ISODate).toLatin1() +
                                   "</date>")));
        FakeNotifications notifications;
        SigningInfo info(notifications, BundleInfo(m_bundleDir.path()), clock);
        info.scheduleReminders();

        const auto& scheduled = notifications.scheduled();
        QCOMPARE(scheduled.size(), int(day >= 0) + int(threeHours >= 0));
        QCOMPARE(scheduled.contains(QStringLiteral("amarel.expiry.24h")), day >= 0);
        QCOMPARE(scheduled.contains(QStringLiteral("amarel.expiry.3h")), threeHours >= 0);
        if (day >= 0)
            QCOMPARE(scheduled.value(QStringLiteral("amarel.expiry.24h")).when,
                     start().addSecs(day));
        if (threeHours >= 0)
            QCOMPARE(scheduled.value(QStringLiteral("amarel.expiry.3h")).when,
                     start().addSecs(threeHours));
        // Both reminders use the same title and body keys, shown untranslated because no
        // translator is installed in this test.
        for (const auto& reminder : scheduled) {
            QCOMPARE(reminder.title, QStringLiteral("expiry.notif.title"));
            QCOMPARE(reminder.body, QStringLiteral("expiry.notif.body"));
        }
        // Both identifiers are cancelled, 24 h first, on every call, even in rows where nothing is
        // scheduled afterwards, such as an already expired profile.
        QCOMPARE(notifications.cancelled(), (QStringList{QStringLiteral("amarel.expiry.24h"),
                                                         QStringLiteral("amarel.expiry.3h")}));
    }

    void remindersAreReplacedNeverStacked() {
        VirtualClock clock(start());
        QVERIFY(writeProfile(plist("<key>ExpirationDate</key><date>" +
                                   start().addSecs(90000).toString(Qt::ISODate).toLatin1() +
                                   "</date>")));
        FakeNotifications notifications;
        SigningInfo info(notifications, BundleInfo(m_bundleDir.path()), clock);
        info.scheduleReminders();
        info.scheduleReminders();
        // Entries are keyed by identifier, so scheduling twice still leaves two reminders rather
        // than four.
        QCOMPARE(notifications.scheduled().size(), 2);
        // Becoming active again 59 min 30 s later: the 24 h reminder is now too close.
        clock.advanceSeconds(3570);
        // At 3570 s on the expiry is 86430 s away, so the 24 h time is 30 s ahead and dropped; its
        // earlier entry is gone because each call cancels first.
        info.scheduleReminders();
        QCOMPARE(notifications.scheduled().keys(), QStringList{QStringLiteral("amarel.expiry.3h")});
    }

    void withoutAnExpiryNothingIsTouched() {
        // Earlier tests leave a profile in the shared directory; the result is unchecked because
        // the file may already be gone.
        QFile::remove(m_bundleDir.filePath(QStringLiteral("embedded.mobileprovision")));
        VirtualClock clock(start());
        FakeNotifications notifications;
        // A reminder set before SigningInfo exists; it is the single schedule call counted below.
        notifications.schedule(QStringLiteral("amarel.expiry.3h"), {}, {}, start().addSecs(60));
        SigningInfo info(notifications, BundleInfo(m_bundleDir.path()), clock);
        info.scheduleReminders();
        // With no expiry, scheduleReminders neither schedules nor cancels, so the earlier reminder
        // stays in place.
        QCOMPARE(notifications.scheduleCalls(), 1);
        QVERIFY(notifications.cancelled().isEmpty());
        QCOMPARE(notifications.scheduled().size(), 1);
    }

    void remainingText_data() {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<QString>("text");
        // Under 86400 s the text counts whole hours, floored: 9000 s is 2.5 h, shown as 2.
        QTest::newRow("2 h 30 min") << qint64(9000) << "H2";
        QTest::newRow("30 min left") << qint64(1800) << "H0";
        // Past expiry the count is clamped to zero hours rather than going negative.
        QTest::newRow("30 min past") << qint64(-1800) << "H0";
        QTest::newRow("1 h past") << qint64(-3600) << "H0";
        QTest::newRow("10 days past") << qint64(-864000) << "H0";
        QTest::newRow("23 h 59 min") << qint64(86340) << "H23";
        // From 86400 s on it counts whole days, floored: 169200 s is 47 h, still 1 day.
        QTest::newRow("24 h") << qint64(86400) << "D1";
        QTest::newRow("47 h") << qint64(169200) << "D1";
        QTest::newRow("48 h") << qint64(172800) << "D2";
        QTest::newRow("365 days") << qint64(31536000) << "D365";
    }
    void remainingText() {
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, text);
        ExpiryTexts texts;
        QCoreApplication::installTranslator(&texts);
        VirtualClock clock(start());
        FakeNotifications notifications;
        SigningInfo info(notifications, BundleInfo(m_bundleDir.path()), clock);
        const QString shown = info.remainingText(start().addSecs(secondsLeft));
        // Removed before the comparison, so a failing QCOMPARE cannot leave the translator
        // installed for later tests.
        QCoreApplication::removeTranslator(&texts);
        QCOMPARE(shown, text);
    }

    // With no translator installed Qt returns the source key: 90000 s takes the days branch and 60
    // s the hours branch.
    void remainingTextFallsBackToTheKey() {
        VirtualClock clock(start());
        FakeNotifications notifications;
        SigningInfo info(notifications, BundleInfo(m_bundleDir.path()), clock);
        QCOMPARE(info.remainingText(start().addSecs(90000)), QStringLiteral("expiry.days"));
        QCOMPARE(info.remainingText(start().addSecs(60)), QStringLiteral("expiry.hours"));
    }

    void openRefresher_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("opened"); // empty: none
        QTest::newRow("none installed") << QStringList{} << QString();
        QTest::newRow("only altstore") << QStringList{"altstore"} << "altstore://";
        // With both installed, sidestore is opened in preference to altstore.
        QTest::newRow("sidestore first") << QStringList{"altstore", "sidestore"} << "sidestore://";
        QTest::newRow("only sideinstaller") << QStringList{"sideinstaller"} << "sideinstaller://";
    }
    void openRefresher() {
        QFETCH(QStringList, installed);
        QFETCH(QString, opened);
        // The fake opener answers canOpen from this set of installed names.
        FakeUrlOpener opener(QSet<QString>(installed.cbegin(), installed.cend()));
        VirtualClock clock(start());
        FakeNotifications notifications;
        // Only this test passes an opener; the other tests construct SigningInfo without one.
        SigningInfo info(notifications, BundleInfo(m_bundleDir.path()), clock, &opener);
        info.openRefresher();
        // Nothing installed means nothing is opened, not a fallback URL.
        if (opened.isEmpty()) {
            QVERIFY(opener.opened().isEmpty());
        } else {
            QCOMPARE(opener.opened().size(), 1);
            QCOMPARE(opener.opened()[0].toString(), opened);
        }
    }
};

QTEST_GUILESS_MAIN(TestSigningInfo)
#include "tst_signinginfo.moc"

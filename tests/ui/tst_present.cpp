// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The derived texts and choices the screens show, each a small function of the model's state.
#include "core/Localized.h"
#include "ui/present/CodeText.h"
#include "ui/present/ExpiryText.h"
#include "ui/present/HeaderText.h"
#include "ui/present/InfoBarText.h"
#include "ui/present/MicModeText.h"
#include "ui/present/ReplayText.h"
#include "ui/present/SettingsText.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QTest>

using namespace amarel;

// Registering these types with the meta-type system lets them serve as QTest data columns;
// addColumn and QFETCH need it for LinkState and the push-to-talk status.
Q_DECLARE_METATYPE(amarel::LinkState)
Q_DECLARE_METATYPE(amarel::PushToTalkBridge::Status)

namespace {

// A fixed instant, noon UTC, for the expiry cases to measure hours from, so the results do not
// depend on the wall clock.
const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Turns an offset in hours into an instant relative to now, or no instant for NaN. For example,
// 47.0 gives now plus 169200 s, and -1.0 gives 11:00 the same day, an expiry already past.
std::optional<QDateTime> inHours(double hours) {
    // NaN is the only double that compares unequal to itself, so this catches the qQNaN that the
    // expiry rows use for an unknown time.
    if (hours != hours) // NaN: unknown
        return std::nullopt;
    // The qint64 cast truncates toward zero, so a fraction of a second is dropped: 0.5 h gives
    // exactly 1800 s.
    return now.addSecs(qint64(hours * 3600));
}

} // namespace

class TestPresent : public QObject {
    Q_OBJECT
private slots:
    // Translations are installed once before any test, so the text functions find their strings;
    // the expected values throughout are the English ones.
    void initTestCase() { installTranslations(); }

    // The expected letter is the name's first user-perceived character, upper-cased, with
    // combining marks and joined emoji kept whole; an empty name gives a heart.
    void avatar_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("empty") << ""
                               << "\u2665";
        QTest::newRow("lower case") << "bo"
                                    << "B";
        QTest::newRow("upper case") << "Ada"
                                    << "A";
        // The e and its combining acute accent count as one character: only the e is upper-cased,
        // and the accent stays after it.
        QTest::newRow("combining accent") << "e\u0301mile"
                                          << "E\u0301";
        // The woman, zero-width joiner and rocket make one sequence, so all three are the letter;
        // the space and the name after them are dropped.
        QTest::newRow("emoji sequence") << "\U0001F469\u200D\U0001F680 Sam"
                                        << "\U0001F469\u200D\U0001F680";
        // Two regional indicators form a single flag and are taken together, never split.
        QTest::newRow("flag") << "\U0001F1EB\U0001F1F7x"
                              << "\U0001F1EB\U0001F1F7";
    }
    void avatar() {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(avatarLetter(name), letter);
    }

    // Each link state maps to a text, a tone name and a glow flag; only Connected glows, and only
    // Waiting puts the partner's name into its text.
    void status_data() {
        QTest::addColumn<LinkState>("link");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("glow");
        QTest::newRow("offline") << LinkState::Offline << "Offline"
                                 << "bad" << false;
        QTest::newRow("connecting") << LinkState::Connecting << "Connecting…"
                                    << "warn" << false;
        QTest::newRow("waiting") << LinkState::Waiting << "Waiting for Bo"
                                 << "warn" << false;
        QTest::newRow("connected") << LinkState::Connected << "Connected"
                                   << "ok" << true;
    }
    void status() {
        QFETCH(LinkState, link);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        QFETCH(bool, glow);
        // The partner's name is fixed as "Bo", which is why the Waiting row expects "Waiting for
        // Bo".
        const LinkStatus shown = linkStatus(link, QStringLiteral("Bo"));
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.tone, tone);
        QCOMPARE(shown.glow, glow);
    }

    // The rows show the city as the last non-empty path segment of the zone id, with underscores
    // turned into spaces. A trailing slash is skipped, and an id without a slash comes back whole.
    void city_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("city");
        QTest::newRow("underscores") << "America/New_York"
                                     << "New York";
        QTest::newRow("offset zone") << "Etc/GMT+5"
                                     << "GMT+5";
        QTest::newRow("three parts") << "America/Argentina/Buenos_Aires"
                                     << "Buenos Aires";
        QTest::newRow("trailing slash") << "Europe/Paris/"
                                        << "Paris";
        QTest::newRow("no slash") << "UTC"
                                  << "UTC";
    }
    void city() {
        QFETCH(QString, zone);
        QFETCH(QString, city);
        QCOMPARE(cityOfZone(zone), city);
    }

    // A UTC time is moved into the partner's zone and shown as the city plus the locale's short
    // time. The moon icon shows before 7:00 and from 21:00, and the sun in between. For example,
    // 21:59 UTC in Tokyo (+9) is 6:59, so the moon shows.
    void partnerClock_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QTime>("utc");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        // Tokyo is UTC+9 all year.
        QTest::newRow("6:59 moon") << "Asia/Tokyo" << QTime(21, 59) << true << "Tokyo 6:59 AM"
                                   << "moon.fill";
        // 22:00 UTC plus 9 h is exactly 7:00, the first minute of the sun.
        QTest::newRow("7:00 sun") << "Asia/Tokyo" << QTime(22, 0) << true << "Tokyo 7:00 AM"
                                  << "sun.max.fill";
        QTest::newRow("20:59 sun") << "Asia/Tokyo" << QTime(11, 59) << true << "Tokyo 8:59 PM"
                                   << "sun.max.fill";
        // 12:00 UTC plus 9 h is 21:00, the first minute of the moon again, so the sun covers 7:00
        // to 20:59.
        QTest::newRow("21:00 moon") << "Asia/Tokyo" << QTime(12, 0) << true << "Tokyo 9:00 PM"
                                    << "moon.fill";
        // Etc/GMT+5 is five hours behind UTC.
        QTest::newRow("offset zone") << "Etc/GMT+5" << QTime(12, 0) << true << "GMT+5 7:00 AM"
                                     << "sun.max.fill";
        // An id that names no known zone is not shown at all, and its text and icon stay empty.
        QTest::newRow("unknown zone") << "Mars/Olympus_Mons" << QTime(12, 0) << false << ""
                                      << "";
        QTest::newRow("no zone") << "" << QTime(12, 0) << false << ""
                                 << "";
        // Paris is UTC+1 on this date, before its summer time starts, so 12:00 UTC is 13:00. The C
        // locale's short format is 24-hour with no seconds.
        QTest::newRow("C locale, no seconds")
            << "Europe/Paris" << QTime(12, 0) << true << "Paris 13:00"
            << "sun.max.fill";
    }
    void partnerClock() {
        QFETCH(QString, zone);
        QFETCH(QTime, utc);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        // The row tag chooses the locale: tags beginning "C locale" use QLocale::c(), and every
        // other row uses US English, hence the AM/PM texts.
        const QLocale locale = QByteArray(QTest::currentDataTag()).startsWith("C locale")
                                   ? QLocale::c()
                                   : QLocale(QLocale::English, QLocale::UnitedStates);
        // The date is the same day as now, so each zone's offset on that day is the one the rows
        // assume.
        PartnerTime time = partnerTime(zone, QDateTime(QDate(2026, 3, 10), utc, Qt::UTC), locale);
        QCOMPARE(time.shown, shown);
        // The locale's short time may use a narrow no-break space before AM/PM.
        QCOMPARE(time.text.replace(QChar(0x202F), QLatin1Char(' ')), text);
        QCOMPARE(time.icon, icon);
    }

    // The rows test both sides of each threshold: below 15 is 0 percent, 15–39 is 25, 40–64 is 50,
    // 65–89 is 75, and 90 or more is 100. Charging overrides the level.
    void battery_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<QString>("icon");
        const QList<std::pair<int, const char*>> levels = {
            {0, "battery.0percent"},    {14, "battery.0percent"},  {15, "battery.25percent"},
            {39, "battery.25percent"},  {40, "battery.50percent"}, {64, "battery.50percent"},
            {65, "battery.75percent"},  {89, "battery.75percent"}, {90, "battery.100percent"},
            {100, "battery.100percent"}};
        // addRow names each row by its level, for example "39", so a failure points at the exact
        // boundary.
        for (const auto& [level, icon] : levels)
            QTest::addRow("%d", level) << level << false << icon;
        // While charging, the bolt shows at any level, from 5 up to a full 100.
        QTest::newRow("charging low") << 5 << true << "bolt.fill";
        QTest::newRow("charging full") << 100 << true << "bolt.fill";
    }
    void battery() {
        QFETCH(int, level);
        QFETCH(bool, charging);
        QFETCH(QString, icon);
        QCOMPARE(batteryIcon(level, charging), icon);
        // With the process's default locale, the expected text is plain digits followed by a
        // percent sign, for example "80%".
        QCOMPARE(batteryText(level), QString::number(level) + QLatin1Char('%'));
    }
    // The level in the locale's own digits and percent sign.
    void batteryInLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << "de_DE"
                                << "80%";
        QTest::newRow("Arabic of Egypt") << "ar_EG" << QStringLiteral("\u0668\u0660\u066A\u061C");
    }
    void batteryInLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // The old default locale is restored before the comparison. A failing QCOMPARE returns
        // from the slot, so restoring after it could leave de_DE or ar_EG in force for later
        // tests.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString shown = batteryText(80);
        QLocale::setDefault(before);
        QCOMPARE(shown, text);
    }

    // The rows show the length rounded half up (12.4 gives 12 s, 12.5 gives 13 s), with at least 1
    // s (0.2 gives 1 s). An age under 60 s is "just now", under an hour is whole minutes (3599
    // gives 59 min), and otherwise whole hours (7300 gives 2 h). A middle dot joins the two parts.
    void replayDetail_data() {
        QTest::addColumn<double>("length");
        QTest::addColumn<qint64>("ago");
        QTest::addColumn<QString>("shown");
        QTest::newRow("just ended") << 12.4 << qint64(0) << u"12 s \u00B7 just now"_qs;
        QTest::newRow("59 s") << 12.5 << qint64(59) << u"13 s \u00B7 just now"_qs;
        QTest::newRow("a minute") << 60.0 << qint64(60) << u"60 s \u00B7 1 min ago"_qs;
        QTest::newRow("59 min") << 3.0 << qint64(3599) << u"3 s \u00B7 59 min ago"_qs;
        QTest::newRow("hours") << 3.0 << qint64(7300) << u"3 s \u00B7 2 h ago"_qs;
        QTest::newRow("a blip says 1 s") << 0.2 << qint64(5) << u"1 s \u00B7 just now"_qs;
    }
    void replayDetail() {
        QFETCH(double, length);
        QFETCH(qint64, ago);
        QFETCH(QString, shown);
        QCOMPARE(amarel::replayDetail(length, ago), shown);
        // The button labels take no input, so each row checks the same three fixed texts.
        QCOMPARE(replayLabel(false), QStringLiteral("Replay"));
        QCOMPARE(replayLabel(true), QStringLiteral("Stop"));
        QCOMPARE(keepLabel(), QStringLiteral("Keep as note"));
    }

    // The rows show that the own banner wins whenever its expiry is past or near, even over a
    // nearer partner expiry (47 h against 10 h). The threshold lies between 47 and 49 h. The
    // partner's banner needs a connection and a past or near partner expiry; otherwise no banner
    // shows.
    void expiryBanner_data() {
        QTest::addColumn<double>("ownHours");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<double>("partnerHours");
        QTest::addColumn<QString>("banner");
        // NaN marks a time as unknown; inHours turns it into an empty optional before the choice
        // is made.
        const double unknown = qQNaN();
        QTest::newRow("nothing known") << unknown << true << unknown << "none";
        QTest::newRow("own in 47 h beats the partner's") << 47.0 << true << 10.0 << "mine";
        // The own banner does not depend on the connection: an expiry one hour past shows it while
        // offline.
        QTest::newRow("own expired") << -1.0 << false << unknown << "mine";
        QTest::newRow("own in 49 h, partner in 10 h") << 49.0 << true << 10.0 << "partner";
        QTest::newRow("partner expired") << unknown << true << -3.0 << "partner";
        // Even a partner expiry only 10 h away shows nothing while not connected.
        QTest::newRow("partner soon but not connected") << 49.0 << false << 10.0 << "none";
        QTest::newRow("partner in 49 h") << unknown << true << 49.0 << "none";
    }
    void expiryBanner() {
        QFETCH(double, ownHours);
        QFETCH(bool, connected);
        QFETCH(double, partnerHours);
        QFETCH(QString, banner);
        const ExpiryChoice choice =
            chooseExpiryBanner(now, inHours(ownHours), connected, inHours(partnerHours));
        QCOMPARE(expiryBannerName(choice.kind), banner);
        // Only the own banner offers an action; for none and partner the action text is empty.
        QCOMPARE(expiryAction(choice.kind).isEmpty(), banner != QLatin1String("mine"));
    }

    // The partner message names the partner and the time left. The own message only has to contain
    // the time. None gives a null string whatever arguments are passed.
    void expiryMessages() {
        QCOMPARE(expiryMessage(ExpiryChoice::Kind::partner, QStringLiteral("Bo"),
                               QStringLiteral("10 h")),
                 QStringLiteral("Bo's install expires in 10 h."));
        QVERIFY(expiryMessage(ExpiryChoice::Kind::mine, {}, QStringLiteral("1 d"))
                    .contains(QLatin1String("1 d")));
        QCOMPARE(expiryMessage(ExpiryChoice::Kind::none, QStringLiteral("Bo"), {}), QString());
    }

    // Each bridge status maps to a short text; a failure shows the reason it carries rather than a
    // fixed word.
    void ptt_data() {
        QTest::addColumn<PushToTalkBridge::Status>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("disabled") << PushToTalkBridge::Status::disabled() << "Off";
        QTest::newRow("starting") << PushToTalkBridge::Status::starting() << "\u2026";
        QTest::newRow("joined") << PushToTalkBridge::Status::joined() << "On";
        QTest::newRow("failed") << PushToTalkBridge::Status::failed(QStringLiteral("no portal"))
                                << "no portal";
    }
    void ptt() {
        QFETCH(PushToTalkBridge::Status, status);
        QFETCH(QString, text);
        QCOMPARE(pttText(status), text);
    }

    // The text is empty while the system's mode is unread or already equals the chosen one.
    // Otherwise it names the system's mode first, then the chosen one.
    void micMismatch_data() {
        QTest::addColumn<QString>("active"); // the system's mode; "" not read yet
        QTest::addColumn<QString>("desired");
        QTest::addColumn<QString>("text");
        QTest::newRow("not read yet") << ""
                                      << "voiceIsolation"
                                      << "";
        QTest::newRow("the chosen mode applies") << "standard"
                                                 << "standard"
                                                 << "";
        QTest::newRow("the system's mode first")
            << "standard"
            << "voiceIsolation"
            << "The system uses Standard, not Voice Isolation: change it";
        QTest::newRow("the other way round")
            << "voiceIsolation"
            << "wideSpectrum"
            << "The system uses Voice Isolation, not Wide Spectrum: change it";
    }
    void micMismatch() {
        QFETCH(QString, active);
        QFETCH(QString, desired);
        QFETCH(QString, text);
        // Only the desired value is dereferenced; every desired value in the rows is a known mode,
        // while an empty active value reaches micMismatchText as read.
        QCOMPARE(micMismatchText(micModeFromRaw(active), *micModeFromRaw(desired)), text);
    }

    // A missing or non-string value shows as "?"; the number 3 counts as not text, but the string
    // "7" is accepted.
    void version_data() {
        QTest::addColumn<QJsonValue>("shortVersion");
        QTest::addColumn<QJsonValue>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << QJsonValue("1.2") << QJsonValue("34") << "1.2 (34)";
        QTest::newRow("no build") << QJsonValue("1.2") << QJsonValue() << "1.2 (?)";
        QTest::newRow("none") << QJsonValue() << QJsonValue() << "? (?)";
        QTest::newRow("not text") << QJsonValue(3) << QJsonValue("7") << "? (7)";
    }
    void version() {
        QFETCH(QJsonValue, shortVersion);
        QFETCH(QJsonValue, build);
        QFETCH(QString, text);
        QCOMPARE(versionText(shortVersion, build), text);
    }

    // No date gives an empty text; a date gives some text, with the exact format left unchecked.
    void expires() {
        QCOMPARE(expiresText(std::nullopt), QString());
        QVERIFY(!expiresText(now, QLocale(QLocale::English)).isEmpty());
    }

    // Exactly eight characters are split 4-4 with a hyphen; any other length is shown unchanged.
    void codeDisplay_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eight") << "ABCD2345"
                               << "ABCD-2345";
        QTest::newRow("seven") << "ABCD234"
                               << "ABCD234";
        QTest::newRow("empty") << ""
                               << "";
    }
    void codeDisplay() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(displayCode(code), shown);
    }

    // The rows show the field upper-cased, with spaces and dashes stripped and at most eight
    // characters kept. The hyphen goes after the fourth only when a fifth follows, so "ABCD-"
    // becomes "ABCD".
    void joinField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case eight") << "abcd2345"
                                          << "ABCD-2345";
        QTest::newRow("ninth dropped") << "ABCD-23456"
                                       << "ABCD-2345";
        QTest::newRow("back to four") << "ABCD-"
                                      << "ABCD";
        QTest::newRow("five") << "abcd2"
                              << "ABCD-2";
        QTest::newRow("spaces and dashes") << " ab-cd 23 "
                                           << "ABCD-23";
        QTest::newRow("empty") << ""
                               << "";
    }
    void joinField() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(joinFieldText(typed), shown);
        // A second pass changes nothing more.
        QCOMPARE(joinFieldText(shown), shown);
    }

    // What the join field makes of an edit: typing as before, a paste searched for its code,
    // and a paste that holds none refused with the field as it was.
    void joinFieldPaste_data() {
        // The rows show that a single added character counts as typing. Larger edits are searched
        // for a code in a join link's code parameter (any case, hyphen allowed, in any query
        // position), in a 4-4 group, or in eight characters standing alone. A found code replaces
        // the whole field, even when "AB" was typed before.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        const QString invitation = QStringLiteral(
            "Join me on Amarel with the code JD3X-JMUD \u2026amarel://join?code=JD3XJMUD");
        QTest::newRow("own invitation") << "" << invitation << "JD3X-JMUD" << false;
        QTest::newRow("invitation into a started code")
            << "AB"
            << "AB" + invitation << "JD3X-JMUD" << false;
        QTest::newRow("link alone") << ""
                                    << "amarel://join?code=wxyz2345"
                                    << "WXYZ-2345" << false;
        QTest::newRow("link with more items") << ""
                                              << "see amarel://join?x=1&code=WXYZ-2345 ok"
                                              << "WXYZ-2345" << false;
        QTest::newRow("group in a sentence") << ""
                                             << "my code is abcd-2345, see you"
                                             << "ABCD-2345" << false;
        QTest::newRow("code standing alone") << ""
                                             << "Code: ABCD2345 (Amarel)"
                                             << "ABCD-2345" << false;
        // "whatever" is eight lower-case letters but not taken as a code, so the paste is refused
        // and the field stays empty.
        QTest::newRow("lower-case word of eight is no code") << ""
                                                             << "whatever you say, darling"
                                                             << "" << true;
        // A refused paste returns the field exactly as it was before, here "AB".
        QTest::newRow("nothing like a code") << "AB"
                                             << "Join me on Amarel tonight"
                                             << "AB" << true;
        // One character added to "ABCD-234" is treated as typing and formatted as usual.
        QTest::newRow("typing stays typing") << "ABCD-234"
                                             << "ABCD-2345"
                                             << "ABCD-2345" << false;
        QTest::newRow("ninth typed character dropped") << "ABCD-2345"
                                                       << "ABCD-23456"
                                                       << "ABCD-2345" << false;
    }
    void joinFieldPaste() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        // The edit result carries both the new field text and whether the paste was refused.
        const JoinFieldEdit edit = joinFieldEdit(before, typed);
        QCOMPARE(edit.text, shown);
        QCOMPARE(edit.refused, refused);
    }

    // The English texts are generated from the call sites; a key with an argument keeps it.
    void englishTexts() {
        // The argument fills the key's placeholder; with qtTrId, the count 3 is both the plural
        // selector and the number shown.
        QCOMPARE(localized("toast.nudge.hug", QStringLiteral("Ada")),
                 QStringLiteral("Ada sent you a hug"));
        QCOMPARE(qtTrId("expiry.hours", 3), QStringLiteral("3 h"));
    }
};

// QTEST_GUILESS_MAIN runs the tests on a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestPresent)
#include "tst_present.moc"

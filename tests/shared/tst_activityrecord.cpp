// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/AmarelActivityAttributes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace amarel;
using ContentState = AmarelActivityAttributes::ContentState;
// Tests the activity record's JSON forms: ContentState's encode/decode and toJson/fromJson pairs,
// and AmarelActivityAttributes' encode/decode, which carries only partnerName. Most cases start
// from sample(). They encode it, strip or retype one key of its JSON object, and check that
// decoding refuses anything incomplete or mistyped but ignores extra keys. Registering
// ContentState as a metatype is what lets it be a column in the data-driven roundTrips test. The
// last test checks that equality and QSet hashing see a change to each field.
Q_DECLARE_METATYPE(amarel::AmarelActivityAttributes::ContentState)

class TestActivityRecord : public QObject {
    Q_OBJECT

    static ContentState sample() {
        // Every field is set, with the booleans mixed true and false so that two swapped keys
        // would show. The battery is non-zero.
        ContentState state;
        state.partnerOnline = true;
        state.partnerTalking = false;
        state.meTalking = true;
        state.together = false;
        state.speakerOn = true;
        state.myMicMode = QStringLiteral("voiceIsolation");
        state.partnerMicMode = QStringLiteral("wideSpectrum");
        state.partnerBattery = 80;
        return state;
    }

private slots:
    // The comparison is byte for byte, so encode must write keys in field order, not sorted, with
    // no whitespace.
    void encodesKeysInFieldOrder() {
        QCOMPARE(
            sample().encode(),
            QByteArray("{\"partnerOnline\":true,\"partnerTalking\":false,\"meTalking\":true,"
                       "\"together\":false,\"speakerOn\":true,\"myMicMode\":\"voiceIsolation\","
                       "\"partnerMicMode\":\"wideSpectrum\",\"partnerBattery\":80}"));
        // The quotes inside the name must be escaped: Ana "A" is written as "Ana \"A\"" inside the
        // JSON string.
        QCOMPARE(AmarelActivityAttributes{QStringLiteral("Ana \"A\"")}.encode(),
                 QByteArray("{\"partnerName\":\"Ana \\\"A\\\"\"}"));
    }

    void roundTrips_data() {
        QTest::addColumn<ContentState>("state");
        QTest::newRow("sample") << sample();
        // A default-built state checks that the defaults survive the round trip too.
        ContentState empty;
        QTest::newRow("defaults, no partner battery or mode") << empty;
        ContentState odd = sample();
        // Non-ASCII text, quotes and a backslash must be escaped by encode and restored by decode.
        odd.myMicMode = QStringLiteral("ünïcode ✓ \"quoted\" \\ slash");
        // Battery 0 checks that a falsy value is still written and read back, not taken as absent.
        odd.partnerBattery = 0;
        QTest::newRow("escapes and battery 0") << odd;
    }
    void roundTrips() {
        QFETCH(ContentState, state);
        const auto decoded = ContentState::decode(state.encode());
        QVERIFY(decoded);
        QCOMPARE(*decoded, state);
        const auto fromJson = ContentState::fromJson(state.toJson());
        QVERIFY(fromJson);
        QCOMPARE(*fromJson, state);
        // The bytes of encode and the object of toJson must describe the same JSON, so the two
        // paths cannot drift apart.
        QCOMPARE(QJsonDocument::fromJson(state.encode()).object(), state.toJson());
    }

    void everyKeyIsRequired_data() {
        QTest::addColumn<QString>("key");
        // The keys come from toJson itself, so a field added to the record gets its own row
        // without editing this list.
        for (const QString& key : sample().toJson().keys())
            QTest::newRow(qPrintable(key)) << key;
    }
    void everyKeyIsRequired() {
        QFETCH(QString, key);
        QJsonObject object = sample().toJson();
        // Eight keys, one per field; if toJson gains a key, this fails at once rather than leaving
        // the new key untested.
        QCOMPARE(object.size(), 8);
        object.remove(key);
        QVERIFY(!ContentState::fromJson(object));
        // Both decoding paths, from an object and from bytes, must refuse the object with the key
        // removed.
        QVERIFY(!ContentState::decode(QJsonDocument(object).toJson()));
    }

    void wrongValuesAreRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("Boolean as string") << "partnerOnline" << QJsonValue("true");
        QTest::newRow("Boolean as number") << "speakerOn" << QJsonValue(1);
        QTest::newRow("Boolean null") << "together" << QJsonValue(QJsonValue::Null);
        QTest::newRow("string as number") << "myMicMode" << QJsonValue(3);
        QTest::newRow("string null") << "partnerMicMode" << QJsonValue(QJsonValue::Null);
        QTest::newRow("battery with a fraction") << "partnerBattery" << QJsonValue(79.5);
        // 1e12 is a whole number but outside int range, so the battery check must cover range as
        // well as fractions.
        QTest::newRow("battery beyond int") << "partnerBattery" << QJsonValue(1e12);
        QTest::newRow("battery as string") << "partnerBattery" << QJsonValue("80");
    }
    void wrongValuesAreRefused() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject object = sample().toJson();
        // insert replaces the sample's valid value for that key, so each row makes exactly one
        // field wrong.
        object.insert(key, value);
        QVERIFY(!ContentState::fromJson(object));
    }

    void unknownKeysAreIgnored() {
        QJsonObject object = sample().toJson();
        // An unknown extra key is not an error, and decoding must still give exactly the sample.
        object.insert(QStringLiteral("staleDate"), 12);
        const auto decoded = ContentState::fromJson(object);
        QVERIFY(decoded);
        QCOMPARE(*decoded, sample());
    }

    void garbageDoesNotDecode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("array") << QByteArray("[1,2]");
        // chopped(3) drops the last three bytes, including the closing brace, so the JSON is
        // unterminated.
        QTest::newRow("truncated") << sample().encode().chopped(3);
        // The explicit length of 3 keeps the leading NUL, followed by 0xff, which is not valid
        // UTF-8.
        QTest::newRow("binary") << QByteArray("\x00\xff\x7b", 3);
    }
    void garbageDoesNotDecode() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ContentState::decode(bytes));
        QVERIFY(!AmarelActivityAttributes::decode(bytes));
    }

    void attributesNeedPartnerName() {
        // An unknown key beside partnerName is accepted here too.
        const auto decoded = AmarelActivityAttributes::decode("{\"partnerName\":\"Ben\",\"x\":1}");
        QVERIFY(decoded);
        QCOMPARE(*decoded, AmarelActivityAttributes{QStringLiteral("Ben")});
        QVERIFY(!AmarelActivityAttributes::decode("{\"name\":\"Ben\"}"));
        // The key must be exactly partnerName, and its value must be a string; null is refused.
        QVERIFY(!AmarelActivityAttributes::decode("{\"partnerName\":null}"));
    }

    void equalityAndHashCoverEveryField() {
        // seen starts with the sample, and each changed copy is added after it is checked to
        // differ from the sample.
        QSet<ContentState> seen{sample()};
        const QList<std::function<void(ContentState&)>> changes{
            [](ContentState& s) { s.partnerOnline = !s.partnerOnline; },
            [](ContentState& s) { s.partnerTalking = !s.partnerTalking; },
            [](ContentState& s) { s.meTalking = !s.meTalking; },
            [](ContentState& s) { s.together = !s.together; },
            [](ContentState& s) { s.speakerOn = !s.speakerOn; },
            [](ContentState& s) { s.myMicMode = QStringLiteral("standard"); },
            [](ContentState& s) { s.partnerMicMode.clear(); },
            [](ContentState& s) { s.partnerBattery = 79; },
        };
        for (const auto& change : changes) {
            ContentState changed = sample();
            change(changed);
            QVERIFY(changed != sample());
            seen.insert(changed);
        }
        // 9 is the sample plus eight changes. The count holds only if every change is distinct
        // from the sample and from each other under the set's hash and equality.
        QCOMPARE(seen.size(), 9);
        QVERIFY(seen.contains(sample()));
    }
};

// A GUI-less main is enough because only JSON and value types are exercised.
QTEST_GUILESS_MAIN(TestActivityRecord)
#include "tst_activityrecord.moc"

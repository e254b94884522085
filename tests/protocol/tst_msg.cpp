// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol/Msg.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using amarel::Msg;

// Checks Msg, a JSON message with a type string t and optional fields. encode writes only the
// fields that hold a value. decode returns an empty optional for anything that is not a single
// JSON object with a string t and correctly typed known keys. Unknown types and keys pass, null
// counts as absent, and whole numbers convert between integer and double fields. The type helpers
// map names to MsgType exactly, case and spacing included, and every other name maps to unknown.
class TestMsg : public QObject {
    Q_OBJECT
private slots:
    void encodeWritesOnlyPresentKeys_data();
    void encodeWritesOnlyPresentKeys();
    void decode_data();
    void decode();
    void roundTripOfEveryField();
    void hostileInputNeverCrashes_data();
    void hostileInputNeverCrashes();
    void largeStringSurvives();
    void typeNames_data();
    void typeNames();
};

// Sorting makes the comparison independent of the order in which keys come out.
static QStringList keysOf(const QByteArray& json) {
    QStringList keys = QJsonDocument::fromJson(json).object().keys();
    keys.sort();
    return keys;
}

void TestMsg::encodeWritesOnlyPresentKeys_data() {
    QTest::addColumn<Msg>("msg");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("ack alone") << Msg(QStringLiteral("ack")) << QStringList{"t"};
    Msg ack(QStringLiteral("ack"));
    ack.id = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000001");
    QTest::newRow("ack with id") << ack << QStringList{"id", "t"};
    Msg state(QStringLiteral("state"));
    // False, true and zero are values, not absence, so each of them is written.
    state.mic = false;
    state.spk = true;
    state.battery = 0;
    QTest::newRow("false and zero are written")
        << state << QStringList{"battery", "mic", "spk", "t"};
    Msg hello(QStringLiteral("hello"));
    // A null QString assigned to the field still counts as present and is written, not as null.
    hello.name = QString();
    QTest::newRow("empty string is present") << hello << QStringList{"name", "t"};
}

void TestMsg::encodeWritesOnlyPresentKeys() {
    QFETCH(Msg, msg);
    QFETCH(QStringList, keys);
    const QByteArray json = msg.encode();
    QCOMPARE(keysOf(json), keys);
    // No key may be written with a JSON null value.
    QVERIFY(!json.contains("null"));
}

void TestMsg::decode_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Msg>("expected");

    Msg welcome(QStringLiteral("welcome"));
    // partnerOnline set to null decodes exactly like a missing key.
    QTest::newRow("null reads as absent")
        << QByteArray(R"({"t":"welcome","partnerOnline":null})") << true << welcome;
    Msg touch(QStringLiteral("touch"));
    touch.i = 1.0;
    touch.s = 0.25;
    QTest::newRow("integer for a double")
        << QByteArray(R"({"t":"touch","i":1,"s":0.25})") << true << touch;
    Msg unknown(QStringLiteral("somethingNew"));
    // An unrecognised type is kept as text and its unknown keys are dropped, so the result equals
    // a bare Msg of that type.
    QTest::newRow("unknown type and keys")
        << QByteArray(R"({"t":"somethingNew","x":[1,{}]})") << true << unknown;
    Msg offer(QStringLiteral("hello"));
    offer.name = QStringLiteral("Ada");
    // e2e is kept as a whole JSON object, and enc below as a string, without either being looked
    // into.
    offer.e2e = QJsonObject{{"v", 1}, {"pk", "AA=="}};
    QTest::newRow("encryption offer kept")
        << QByteArray(R"({"t":"hello","name":"Ada","e2e":{"v":1,"pk":"AA=="}})") << true << offer;
    Msg sealed(QStringLiteral("note"));
    sealed.id = QStringLiteral("X");
    sealed.enc = QStringLiteral("AAAA");
    QTest::newRow("sealed original kept")
        << QByteArray(R"({"t":"note","id":"X","enc":"AAAA"})") << true << sealed;
    // Partners that do not encrypt ignore both keys; their odd values must not lose a hello.
    Msg oddHello(QStringLiteral("hello"));
    oddHello.name = QStringLiteral("Bo");
    QTest::newRow("offer and seal of another kind read as absent")
        << QByteArray(R"({"t":"hello","name":"Bo","e2e":"yes","enc":5})") << true << oddHello;
    Msg battery(QStringLiteral("state"));
    battery.battery = 42;
    // 42.0 has a whole value and fits, so it is taken as the integer 42.
    QTest::newRow("whole double for an integer")
        << QByteArray(R"({"t":"state","battery":42.0})") << true << battery;

    // From here on, one wrongly typed key rejects the whole message, not just that field.
    QTest::newRow("fraction for an integer")
        << QByteArray(R"({"t":"state","battery":42.5})") << false << Msg();
    QTest::newRow("string for a boolean")
        << QByteArray(R"({"t":"state","mic":"true"})") << false << Msg();
    QTest::newRow("number for a string")
        << QByteArray(R"({"t":"hello","name":7})") << false << Msg();
    QTest::newRow("number for a boolean")
        << QByteArray(R"({"t":"state","spk":1})") << false << Msg();
    QTest::newRow("object for a double") << QByteArray(R"({"t":"touch","i":{}})") << false << Msg();
    // 1e300 is a whole number but far outside the integer range, so the message is rejected.
    QTest::newRow("integer out of range")
        << QByteArray(R"({"t":"state","battery":1e300})") << false << Msg();
    QTest::newRow("no t") << QByteArray(R"({"id":"x"})") << false << Msg();
    QTest::newRow("t not a string") << QByteArray(R"({"t":5})") << false << Msg();
    QTest::newRow("t null") << QByteArray(R"({"t":null})") << false << Msg();
    // The top level must be an object; an array holding a valid message still fails.
    QTest::newRow("array") << QByteArray(R"([{"t":"ack"}])") << false << Msg();
    QTest::newRow("not json") << QByteArray("pong") << false << Msg();
    QTest::newRow("empty") << QByteArray() << false << Msg();
    // Text after the closing brace makes the input invalid rather than being ignored.
    QTest::newRow("trailing garbage") << QByteArray(R"({"t":"ack"} x)") << false << Msg();
}

void TestMsg::decode() {
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QFETCH(Msg, expected);
    const std::optional<Msg> msg = Msg::decode(json);
    QCOMPARE(msg.has_value(), valid);
    if (valid)
        QCOMPARE(*msg, expected);
}

void TestMsg::roundTripOfEveryField() {
    Msg m(QStringLiteral("state"));
    m.id = QStringLiteral("A9C1F3B2-7D4E-4F60-9A8B-112233445566");
    m.store = true;
    m.ts = 1765876543.125;
    m.text = QStringLiteral("héllo \"quoted\" \n ✓ 😀");
    m.kind = QStringLiteral("hug");
    m.data = QStringLiteral("oQEAAA==");
    m.codec = 2;
    m.dur = 2.5;
    m.name = QStringLiteral("Ana");
    m.tz = QStringLiteral("Europe/Lisbon");
    m.mic = true;
    m.open = false;
    m.mode = QStringLiteral("together");
    m.spk = false;
    m.battery = 100;
    m.charging = true;
    m.micMode = QStringLiteral("voiceIsolation");
    m.exp = 1790000000.0;
    m.partnerOnline = true;
    m.online = false;
    m.i = 0.46;
    m.s = 0.5;
    const std::optional<Msg> back = Msg::decode(m.encode());
    QVERIFY(back);
    QCOMPARE(*back, m);
    // The 23 keys are the 22 fields set above plus t.
    QCOMPARE(keysOf(m.encode()).size(), 23);
}

void TestMsg::hostileInputNeverCrashes_data() {
    QTest::addColumn<QByteArray>("bytes");
    // 100000 nested arrays under an unknown key must end in either a rejection or a message, not a
    // crash.
    QTest::newRow("deep nesting") << QByteArray(R"({"t":"x","a":)") + QByteArray(100000, '[') +
                                         QByteArray(100000, ']') + "}";
    // Each run of six x becomes {"a": so the input is 20000 unclosed nested objects.
    QTest::newRow("deep objects") << QByteArray(20000 * 6, 'x').replace("xxxxxx", R"({"a":)");
    // A 1 followed by 400 zeros lies beyond the range of a double.
    QTest::newRow("huge number") << QByteArray(R"({"t":"touch","i":1)") + QByteArray(400, '0') +
                                        "}";
    QTest::newRow("invalid utf-8") << QByteArray("{\"t\":\"\xff\xfe\xc3\"}");
    QTest::newRow("lone surrogate escape") << QByteArray(R"({"t":"\ud800"})");
    // The explicit length of 11 keeps the embedded NUL byte and the rest of the input after it.
    QTest::newRow("nul bytes") << QByteArray("{\"t\":\"a\0b\"}", 11);
    QTest::newRow("unterminated") << QByteArray(R"({"t":"ack)");
}

void TestMsg::hostileInputNeverCrashes() {
    QFETCH(QByteArray, bytes);
    // Passing only requires that decode returns; a message may or may not come out.
    const std::optional<Msg> msg = Msg::decode(bytes);
    if (msg) // whatever decodes must encode again to something that decodes the same
        QCOMPARE(Msg::decode(msg->encode()), msg);
}

void TestMsg::largeStringSurvives() {
    Msg voice(QStringLiteral("voice"));
    // 4 MiB of text checks that encode and decode do not cut a long data payload.
    voice.data = QString(4 * 1024 * 1024, QLatin1Char('A'));
    const std::optional<Msg> back = Msg::decode(voice.encode());
    QVERIFY(back);
    QCOMPARE(back->data->size(), 4 * 1024 * 1024);
}

void TestMsg::typeNames_data() {
    using amarel::MsgType;
    QTest::addColumn<QString>("name");
    QTest::addColumn<MsgType>("type");
    const std::pair<const char*, MsgType> known[] = {
        {"welcome", MsgType::welcome}, {"presence", MsgType::presence}, {"hello", MsgType::hello},
        {"state", MsgType::state},     {"note", MsgType::note},         {"voice", MsgType::voice},
        {"ack", MsgType::ack},         {"stored", MsgType::stored},     {"nudge", MsgType::nudge},
        {"touch", MsgType::touch},     {"pttToken", MsgType::pttToken}};
    for (const auto& [name, type] : known)
        QTest::newRow(name) << QString::fromLatin1(name) << type;
    // Names that differ only in case or by a trailing space, the empty string, and names outside
    // the table must all map to unknown.
    for (const char* other : {"", "Note", "note ", "ptttoken", "ping", "pong", "unknown"})
        QTest::newRow(qPrintable(QStringLiteral("other '%1'").arg(QLatin1String(other))))
            << QString::fromLatin1(other) << MsgType::unknown;
}

void TestMsg::typeNames() {
    using amarel::MsgType;
    QFETCH(QString, name);
    QFETCH(MsgType, type);
    QCOMPARE(amarel::msgTypeFromName(QStringView(name)), type);
    // The byte-view overload must agree with the string-view overload on the UTF-8 form of the
    // same name.
    QCOMPARE(amarel::msgTypeFromName(QByteArrayView(name.toUtf8())), type);
    QCOMPARE(Msg(name).type(), type);
    // Only known types map back to a name, so the reverse checks skip unknown.
    if (type != MsgType::unknown) {
        QCOMPARE(QString(amarel::msgTypeName(type)), name);
        QCOMPARE(Msg(type).t, name);
    }
}

QTEST_APPLESS_MAIN(TestMsg)
#include "tst_msg.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModelFixture.h"
#include "ScriptedRelay.h"
#include "TestPrinters.h"
#include "core/Characters.h"
#include "core/Localized.h"
#include "crypto/Identity.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace amarel;

// Tests Pairing's helpers that stand alone (normalize, generateCode, relayURL,
// serverAddressProblem) and its behaviour inside an AppModel built by ModelFixture, whose
// preferences, secret store and relay are fakes the tests inspect.
class TestPairing : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other test; the address-problem rows look for phrases of translated
    // text, and a later check compares against qtTrId, so translations must be installed first.
    void initTestCase() { installTranslations(); }
    void normalize_data();
    void normalize();
    void generateCodeUsesTheAlphabet();
    void relayURL_data();
    void relayURL();
    void serverAddressProblem_data();
    void serverAddressProblem();
    void handleJoinLink_data();
    void handleJoinLink();
    void joinLinkWhilePairedIsIgnored();
    void pairStoresAndStarts();
    void everyPairingMakesANewSecret();
    void pairingGoesOnWhileTheKeyringAsks_data();
    void pairingGoesOnWhileTheKeyringAsks();
    void unpairWhileTheKeyringAsksKeepsNothing_data();
    void unpairWhileTheKeyringAsksKeepsNothing();
    void unpairClearsThePairingOnly();
    void unpairedRestartStartsEmpty();
};

// The rows show the rules: full upper-casing, letters and numbers of any script kept, everything
// else dropped, and the result cut to 8 characters.
void TestPairing::normalize_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hyphen") << QStringLiteral("abcd-2345") << QStringLiteral("ABCD2345");
    // Ten letters and digits come in; the first 8 are kept.
    QTest::newRow("spaced, cut to 8")
        << QStringLiteral("ab cd 23 45 67") << QStringLiteral("ABCD2345");
    QTest::newRow("short") << QStringLiteral("abc") << QStringLiteral("ABC");
    QTest::newRow("punctuation and symbols")
        << QStringLiteral("a.b/c?d=2€3_4+5") << QStringLiteral("ABCD2345");
    // normalize does not remove the look-alike characters that generateCode never emits.
    QTest::newRow("confusables survive") << QStringLiteral("o0i1l") << QStringLiteral("O0I1L");
    // Full case mapping turns ß into two letters, so the result can be longer than the input.
    QTest::newRow("full upper-casing") << QStringLiteral("straße") << QStringLiteral("STRASSE");
    QTest::newRow("other scripts") << QStringLiteral("αβγδ") << QStringLiteral("ΑΒΓΔ");
    // The combining accent stays and takes no place: 8 base letters E, A to G, plus the accent,
    // make 9 UTF-16 units.
    QTest::newRow("accent stays with its letter")
        << QStringLiteral("e\u0301abcdefghij") << QStringLiteral("E\u0301ABCDEFG");
    QTest::newRow("emoji dropped") << QStringLiteral("ab🙂cd") << QStringLiteral("ABCD");
    QTest::newRow("other numbers") << QStringLiteral("½x") << QStringLiteral("½X");
    QTest::newRow("empty") << QString() << QString();
}

void TestPairing::normalize() {
    QFETCH(QString, input);
    QTEST(Pairing::normalize(input), "expected");
}

// The alphabet is A–Z without I, L, O (23 letters) and the digits 2–9 (8 digits): 31 characters.
void TestPairing::generateCodeUsesTheAlphabet() {
    const QString alphabet = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789");
    QSet<QChar> seen;
    QSet<QString> codes;
    for (int i = 0; i < 2000; ++i) {
        const QString code = Pairing::generateCode();
        // Every code is exactly 8 characters long.
        QCOMPARE(code.size(), 8);
        for (QChar c : code) {
            QVERIFY2(alphabet.contains(c), qPrintable(code));
            seen.insert(c);
        }
        codes.insert(code);
    }
    // 16 000 draws: every one of the 31 characters shows up (a miss has odds below 1e-200).
    QCOMPARE(seen.size(), 31);
    // All 2000 codes must differ; with 31^8 ≈ 8.5e11 possible codes, a collision among 2000 has
    // odds of about 2000²/(2·8.5e11) ≈ 2.3e-6.
    QCOMPARE(codes.size(), 2000);
}

// Rows show how the address becomes a relay URL: http becomes ws, https and a bare host become
// wss, surrounding whitespace and trailing slashes go, a path is kept, and
// /room/<code>/ws?role=…&secret=… is added.
void TestPairing::relayURL_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("expected"); // empty: none
    const QString tail = QStringLiteral("/room/ABCD2345/ws?role=a&secret=S3CR3T");
    QTest::newRow("bare host with slash")
        << QStringLiteral("relay.example.org/") << QStringLiteral("wss://relay.example.org") + tail;
    QTest::newRow("http with port")
        << QStringLiteral("http://10.0.0.2:8787") << QStringLiteral("ws://10.0.0.2:8787") + tail;
    QTest::newRow("https") << QStringLiteral("https://r.org")
                           << QStringLiteral("wss://r.org") + tail;
    QTest::newRow("wss kept") << QStringLiteral("wss://r.org:443")
                              << QStringLiteral("wss://r.org:443") + tail;
    QTest::newRow("three slashes")
        << QStringLiteral("wss://r.org/base///") << QStringLiteral("wss://r.org/base") + tail;
    QTest::newRow("whitespace trimmed")
        << QStringLiteral("  ws://r.org \n") << QStringLiteral("ws://r.org") + tail;
    QTest::newRow("https in the middle")
        << QStringLiteral("ws://r.org/https://x") << QStringLiteral("ws://r.org/wss://x") + tail;
    // The mapping matches lower-case schemes only, so HTTPS is not turned into wss and QUrl prints
    // it in lower case.
    QTest::newRow("capital scheme as typed")
        << QStringLiteral("HTTPS://r.org") << QStringLiteral("https://r.org") + tail;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << QStringLiteral(" \t\n") << QString();
    QTest::newRow("placeholder") << QStringLiteral("wss://relay.example.invalid") << QString();
    // The placeholder host makes the address unusable wherever it appears in the host, not only as
    // the whole host.
    QTest::newRow("placeholder inside")
        << QStringLiteral("https://a.relay.example.invalid.org/") << QString();
    QTest::newRow("unparsable") << QStringLiteral("http://[::1") << QString();
}

void TestPairing::relayURL() {
    QFETCH(QString, server);
    QFETCH(QString, expected);
    // The arguments are the typed address, the placeholder host to refuse, the pairing code, the
    // role and the secret.
    const std::optional<QUrl> url = Pairing::relayURL(
        server, QStringLiteral("relay.example.invalid"), QStringLiteral("ABCD2345"),
        QStringLiteral("a"), QStringLiteral("S3CR3T"));
    QCOMPARE(url.has_value(), !expected.isEmpty());
    if (url)
        QCOMPARE(url->toString(), expected);
}

void TestPairing::serverAddressProblem_data() {
    QTest::addColumn<QString>("server");
    // An empty problem means the address is accepted.
    QTest::addColumn<QString>("problem"); // the key of the text; empty: usable
    // Plain ws or http is accepted only toward loopback, localhost, a private IPv4 range or a
    // unique local IPv6 address; toward anything else it is reported as unencrypted.
    QTest::newRow("bare host") << "relay.example.org"
                               << "";
    QTest::newRow("wss with port and path") << "wss://relay.example.org:8787/base/"
                                            << "";
    QTest::newRow("https means wss") << "https://relay.example.org"
                                     << "";
    QTest::newRow("ws to loopback") << "ws://127.0.0.1:8787"
                                    << "";
    QTest::newRow("ws to localhost") << "ws://localhost:8787"
                                     << "";
    QTest::newRow("ws to the home network") << "ws://192.168.1.20:8787"
                                            << "";
    QTest::newRow("ws to IPv6 loopback") << "ws://[::1]:8787"
                                         << "";
    QTest::newRow("ws to a unique local IPv6") << "ws://[fd00::5]:8787"
                                               << "";
    QTest::newRow("ws to the internet") << "ws://relay.example.org"
                                        << "Unencrypted";
    QTest::newRow("ws to a public address") << "ws://8.8.8.8:8787"
                                            << "Unencrypted";
    // A single-label host such as "x" counts as a public host.
    QTest::newRow("http to a public host") << "http://x"
                                           << "Unencrypted";
    QTest::newRow("empty") << "  "
                           << "Enter the address";
    QTest::newRow("words") << "garbage in here"
                           << "not a relay address";
    QTest::newRow("another scheme") << "ftp://relay.example.org"
                                    << "begins with wss://";
    // Unlike relayURL, which keeps the capital scheme, this check reports it as the wrong scheme.
    QTest::newRow("capital scheme") << "WSS://relay.example.org"
                                    << "begins with wss://";
    QTest::newRow("no host") << "wss://"
                             << "not a relay address";
    QTest::newRow("unparsable") << "ws://[::1"
                                << "not a relay address";
}

void TestPairing::serverAddressProblem() {
    QFETCH(QString, server);
    QFETCH(QString, problem);
    // An empty string means the address is usable; otherwise the text only has to contain the
    // row's phrase.
    const QString text = Pairing::serverAddressProblem(server);
    if (problem.isEmpty())
        QCOMPARE(text, QString());
    else
        QVERIFY2(text.contains(problem), qPrintable(text));
}

// Rows show that only the lower-case amarel scheme is handled, host and path are ignored, the
// first "code" item is taken and normalized, and fewer than 8 characters after normalizing means
// no pending code.
void TestPairing::handleJoinLink_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pending"); // null: none
    QTest::newRow("join link") << QStringLiteral("amarel://join?code=abcd2345")
                               << QStringLiteral("ABCD2345");
    QTest::newRow("any host and path")
        << QStringLiteral("amarel://x/y?z=1&code=ab-cd-23-45") << QStringLiteral("ABCD2345");
    QTest::newRow("first code item") << QStringLiteral("amarel://join?code=ABCD2345&code=WXYZ2345")
                                     << QStringLiteral("ABCD2345");
    // %20 decodes to a space, which normalizing drops.
    QTest::newRow("percent-encoded")
        << QStringLiteral("amarel://join?code=ABCD%202345") << QStringLiteral("ABCD2345");
    QTest::newRow("other scheme") << QStringLiteral("https://join?code=ABCD2345") << QString();
    QTest::newRow("capital scheme") << QStringLiteral("AMAREL://join?code=ABCD2345") << QString();
    QTest::newRow("no query") << QStringLiteral("amarel://join") << QString();
    QTest::newRow("no code item") << QStringLiteral("amarel://join?cod=ABCD2345") << QString();
    QTest::newRow("empty code") << QStringLiteral("amarel://join?code=") << QString();
    // normalize keeps a short code, but a join link needs all 8 characters.
    QTest::newRow("too short") << QStringLiteral("amarel://join?code=ABC") << QString();
    QTest::newRow("cut to 8") << QStringLiteral("amarel://join?code=ABCD23456789")
                              << QStringLiteral("ABCD2345");
}

void TestPairing::handleJoinLink() {
    QFETCH(QString, link);
    QFETCH(QString, pending);
    ModelFixture f;
    AppModel& m = f.make();
    m.pairing().handle(link);
    // Comparing isNull first tells a null pending code from an empty one, which the string
    // comparison alone treats as equal.
    QCOMPARE(m.pairing().pendingJoinCode().isNull(), pending.isNull());
    QCOMPARE(m.pairing().pendingJoinCode(), pending);
    // Handling a link only records the pending code; it never pairs.
    QVERIFY(!m.pairing().paired());
}

void TestPairing::joinLinkWhilePairedIsIgnored() {
    ModelFixture f;
    // A stored code and role make the model start paired, so the link is not taken as a pending
    // code.
    f.setStoredPreferences({{"code", "WXYZ2345"}, {"role", "b"}});
    AppModel& m = f.make();
    m.pairing().handle(QStringLiteral("amarel://join?code=abcd2345"));
    QVERIFY(m.pairing().pendingJoinCode().isNull());
}

void TestPairing::pairStoresAndStarts() {
    ModelFixture f;
    // An http address to loopback passes serverAddressProblem, so the model is allowed to open the
    // fixture's relay.
    f.setStoredPreferences({{"server", "http://127.0.0.1:9"}});
    AppModel& m = f.make();
    m.pairing().handle(QStringLiteral("amarel://join?code=abcd2345"));
    QCOMPARE(m.pairing().pendingJoinCode(), QStringLiteral("ABCD2345"));
    // Pairing puts code and role into the preferences and the secret only into the secret store.
    m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("b"));

    QCOMPARE(f.prefs.string(QStringLiteral("code")),
             std::optional<QString>(QStringLiteral("ABCD2345")));
    QCOMPARE(f.prefs.string(QStringLiteral("role")), std::optional<QString>(QStringLiteral("b")));
    const QString secret = f.secrets.items.value(QStringLiteral("secret"));
    // 64 hexadecimal characters are 32 bytes.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{64}$")).match(secret).hasMatch(),
             "64 upper-case hexadecimal characters");
    QVERIFY(!f.prefs.contains(QStringLiteral("secret")));
    QVERIFY(m.pairing().paired());
    QCOMPARE(m.pairing().code(), QStringLiteral("ABCD2345"));
    QCOMPARE(m.pairing().role(), QStringLiteral("b"));
    // Pairing clears the pending join code that led to it.
    QVERIFY(m.pairing().pendingJoinCode().isNull());
    QVERIFY(m.started());
    QCOMPARE(m.pairing().link(), LinkState::Connecting);
    // Pairing starts the model, which opens the relay exactly once.
    QCOMPARE(f.relay->openAttempts(), 1);
}

void TestPairing::everyPairingMakesANewSecret() {
    ModelFixture f;
    f.setStoredPreferences({{"server", "http://127.0.0.1:9"}});
    AppModel& m = f.make();
    m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
    const QString first = f.secrets.items.value(QStringLiteral("secret"));
    // Unpairing removes the secret from the store.
    m.pairing().unpair();
    QVERIFY(!f.secrets.items.contains(QStringLiteral("secret")));
    m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
    QVERIFY(m.started());
    // The second pair starts the model again, which is the second open attempt.
    QCOMPARE(f.relay->openAttempts(), 2);
    QVERIFY(f.secrets.items.value(QStringLiteral("secret")) != first);
}

namespace {
// Names of the secret-store items the model writes.
const QString secretItem = QStringLiteral("secret");
const QString identityItem = QStringLiteral("identity");

// The value of the held write of `name`; "" when none is held.
QString heldValue(const MemorySecretStore& store, const QString& name) {
    // A held write is one the store has not answered yet; the first one with the given name is
    // returned.
    for (const MemorySecretStore::Held& write : store.held)
        if (write.name == name)
            return write.value;
    return {};
}
} // namespace

void TestPairing::pairingGoesOnWhileTheKeyringAsks_data() {
    // Whether the keyring's answer reports each write as stored.
    QTest::addColumn<bool>("stored");
    QTest::newRow("stored") << true;
    QTest::newRow("kept nowhere") << false;
}

// A keyring showing its password dialog answers only when the test says so: the pairing is
// made and used at once, with the secret and the identity on their way.
void TestPairing::pairingGoesOnWhileTheKeyringAsks() {
    QFETCH(bool, stored);
    ScriptedRelay relay;
    ModelFixture f;
    f.setStoredPreferences({{"server", relay.url(QString()).toString()}, {"name", "Me"}});
    // Secret writes are queued in held until the test calls answer.
    f.secrets.holdWrites = true;
    AppModel& m = f.make();
    QSignalSpy saving(&m.pairing(), &Pairing::savingSecretChanged);
    m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));

    QVERIFY(m.pairing().paired());
    QVERIFY(m.pairing().savingSecret());
    // savingSecretChanged fired once, when saving began.
    QCOMPARE(saving.size(), 1);
    QVERIFY(m.started());
    const QString secret = heldValue(f.secrets, secretItem);
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{64}$")).match(secret).hasMatch(),
             qPrintable(secret));
    // Nothing is in items yet, but read already returns the pending value.
    QVERIFY(!f.secrets.items.contains(secretItem));
    QCOMPARE(f.secrets.read(secretItem), std::optional<QString>(secret));

    // The relay gets the secret on its way, and the hello offers the identity on its way.
    QTRY_COMPARE_WITH_TIMEOUT(relay.requestUrls.size(), 1, 10000);
    QCOMPARE(QUrlQuery(relay.requestUrls.first()).queryItemValue(secretItem), secret);
    // The identity is parsed from the text of its held write; its public key in base64 is what the
    // hello must offer.
    const auto identity = e2e::Identity::fromSecretText(heldValue(f.secrets, identityItem));
    QVERIFY(identity);
    const QString offered = QString::fromLatin1(identity->publicKey().toBase64());
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(relay.texts.cbegin(), relay.texts.cend(),
                    [&](const QString& text) {
                        // Each recorded text is decoded as a message; one hello whose e2e object
                        // carries that pk is enough.
                        const auto msg = Msg::decode(text.toUtf8());
                        return msg && msg->t == QLatin1String("hello") && msg->e2e &&
                               msg->e2e->value(QLatin1String("pk")).toString() == offered;
                    }),
        10000);
    // Pending writes report no problem.
    QCOMPARE(m.problem(), QString());

    // answer is called until no write is held.
    while (!f.secrets.held.isEmpty())
        f.secrets.answer(stored);
    QVERIFY(!m.pairing().savingSecret());
    QCOMPARE(saving.size(), 2);
    // A secret kept nowhere is reported as the translated problem.secret text.
    QCOMPARE(m.problem(), stored ? QString() : qtTrId("problem.secret"));
    QCOMPARE(f.secrets.read(secretItem), stored ? std::optional<QString>(secret) : std::nullopt);
    // An identity kept nowhere is dropped: the next start makes one it can keep.
    QCOMPARE(f.prefs.contains(QStringLiteral("ownKey")), stored);
}

void TestPairing::unpairWhileTheKeyringAsksKeepsNothing_data() {
    QTest::addColumn<bool>("stored");
    QTest::newRow("answers stored") << true;
    QTest::newRow("answers kept nowhere") << false;
}

// Unpairing while writes are held ends savingSecret at once, and read finds nothing even though
// the writes are still pending.
void TestPairing::unpairWhileTheKeyringAsksKeepsNothing() {
    QFETCH(bool, stored);
    ModelFixture f;
    f.setStoredPreferences({{"server", "http://127.0.0.1:9"}});
    f.secrets.holdWrites = true;
    AppModel& m = f.make();
    m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
    QVERIFY(m.pairing().savingSecret());
    m.pairing().unpair();
    QVERIFY(!m.pairing().savingSecret());
    QVERIFY(!f.secrets.read(secretItem));

    // The spy is made after unpair, so it counts only signals caused by the late answers.
    QSignalSpy saving(&m.pairing(), &Pairing::savingSecretChanged);
    while (!f.secrets.held.isEmpty())
        f.secrets.answer(stored);
    // Whatever the answer, no item remains for a pairing that is gone.
    QVERIFY(f.secrets.items.isEmpty());
    QVERIFY(!f.secrets.read(secretItem));
    QVERIFY(!f.secrets.read(identityItem));
    // The answer was about a pairing that is gone: nothing to show.
    QCOMPARE(saving.size(), 0);
    QCOMPARE(m.problem(), QString());
}

void TestPairing::unpairClearsThePairingOnly() {
    ModelFixture f;
    f.setStoredPreferences({{"code", "ABCD2345"},
                            {"role", "a"},
                            {"server", "http://127.0.0.1:9"},
                            {"name", "Me"},
                            {"mode", "together"},
                            {"speaker", false},
                            {"micMode", "standard"},
                            {"bitrate", 16000},
                            {"partnerName", "Ada"},
                            {"partnerTZ", "Asia/Tokyo"}});
    // A secret is stored before the model is made, so unpair must remove it.
    f.secrets.items.insert(QStringLiteral("secret"), QStringLiteral("S"));
    QDir().mkpath(f.dir.filePath(QStringLiteral("data")));
    QFile notes(f.notesPath());
    QVERIFY(notes.open(QIODevice::WriteOnly));
    // One received note is written before the model exists, so start loads it.
    notes.write(R"([{"id":"N1","fromMe":false,"text":"hi","ts":0,"status":"received"}])");
    notes.close();

    AppModel& m = f.make();
    m.start();
    QCOMPARE(m.notes().all().size(), 1);
    m.pairing().unpair();

    // Only the pairing keys and what was learned about the partner are removed from the
    // preferences.
    for (const char* key : {"code", "role", "partnerName", "partnerTZ"})
        QVERIFY2(!f.prefs.contains(QString::fromLatin1(key)), key);
    QVERIFY(f.secrets.items.isEmpty());
    QVERIFY(notes.open(QIODevice::ReadOnly));
    // The notes file is rewritten as an empty JSON array, not deleted.
    QCOMPARE(QJsonDocument::fromJson(notes.readAll()), QJsonDocument(QJsonArray()));
    QVERIFY(m.notes().all().isEmpty());
    QCOMPARE(m.pairing().partner(), PartnerInfo());
    QVERIFY(m.pairing().code().isEmpty());
    QVERIFY(m.pairing().role().isEmpty());
    QVERIFY(!m.pairing().paired());
    QVERIFY(!m.started());
    QCOMPARE(m.pairing().link(), LinkState::Offline);
    // Unpairing also stops the relay client, leaving it Idle.
    QCOMPARE(f.relay->state(), RelayClient::State::Idle);
    // Everything else is kept.
    QCOMPARE(f.prefs.string(QStringLiteral("name")), std::optional<QString>(QStringLiteral("Me")));
    QCOMPARE(f.prefs.string(QStringLiteral("server")),
             std::optional<QString>(QStringLiteral("http://127.0.0.1:9")));
    // Mode, speaker, microphone mode and bitrate survive unpairing.
    QCOMPARE(m.talk().mode(), AppMode::Together);
    QVERIFY(!m.settings().speakerOn());
    QCOMPARE(m.microphone().desiredMode(), MicMode::Standard);
    QCOMPARE(m.settings().bitRate(), 16000);
    QCOMPARE(m.settings().myName(), QStringLiteral("Me"));
}

void TestPairing::unpairedRestartStartsEmpty() {
    ModelFixture f;
    f.setStoredPreferences({{"code", "ABCD2345"}, {"role", "a"}});
    f.make().pairing().unpair();
    // Destroying the first model makes make build a new one from the stored state.
    f.model.reset();
    AppModel& again = f.make();
    QVERIFY(!again.pairing().paired());
    QVERIFY(again.notes().all().isEmpty());
    again.start();
    // Without a pairing, start does nothing.
    QVERIFY(!again.started());
}

QTEST_GUILESS_MAIN(TestPairing)
#include "tst_pairing.moc"

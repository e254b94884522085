// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RelayTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace amarel;
using namespace amarel::testing;

namespace {

// Tests the relay's plain HTTP health check: a GET of exactly /healthz answers 200 with a one-line
// JSON object of counts, and any other plain request is refused with an error status.
// countsRoomsMembersAndStore reads the counts on an empty relay, after one member has left a note
// in the store, and after a second member joins. It also checks that the answer carries no room
// code or secret. otherPlainRequestsRefused runs each data row against a fresh relay.
const QString kCode = QStringLiteral("HEAL7234");
const QByteArray kSecretA = secretOf('a');
const QByteArray kSecretB = secretOf('b');

// `line` is the request line without its CRLF; the trailing blank line ends the head.
QByteArray plainRequest(const QByteArray& line) {
    return line + "\r\nHost: 127.0.0.1\r\nUser-Agent: monitor\r\n\r\n";
}

// The body of a health answer as an object; empty when the answer is not one.
QJsonObject healthOf(const RawResponse& response) {
    // The body starts four bytes after the blank line that ends the head.
    const qsizetype body = response.bytes.indexOf("\r\n\r\n");
    if (response.status != 200 || body < 0)
        return {};
    const QByteArray text = response.bytes.mid(body + 4);
    // One line, as a monitor reads it.
    if (text.count('\n') != 1 || !text.endsWith('\n'))
        return {};
    // Invalid JSON or a non-object gives an empty object, so the callers' comparisons fail instead
    // of reading missing fields.
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TestRelayHealth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsRoomsMembersAndStore();
    void otherPlainRequestsRefused_data();
    void otherPlainRequestsRefused();
};

void TestRelayHealth::countsRoomsMembersAndStore() {
    RelayFixture relay;
    QVERIFY(relay.start());
    const QByteArray request = plainRequest("GET /healthz HTTP/1.1");
    QJsonObject health = healthOf(rawExchange(relay.port(), request));
    // Comparing whole objects also proves there are no keys beyond these three.
    QCOMPARE(health, (QJsonObject{{"rooms", 0}, {"members", 0}, {"storeBytes", 0}}));

    TestClient a;
    QVERIFY(a.join(relay.url(kCode, 'a', kSecretA)));
    a.sendText(note(QStringLiteral("N1"), QStringLiteral("kept for b")));
    QVERIFY(a.waitForTexts(2));
    health = healthOf(rawExchange(relay.port(), request));
    QCOMPARE(health.value("rooms").toInt(), 1);
    QCOMPARE(health.value("members").toInt(), 1);
    QCOMPARE(health.value("storeBytes").toInteger(), relay.store().totalBytes());
    // Keeps the storeBytes comparison above from passing as a trivial zero against zero.
    QVERIFY(relay.store().totalBytes() > 0);

    TestClient b;
    QVERIFY(b.join(relay.url(kCode, 'b', kSecretB)));
    // HTTP/1.0 is answered the same as HTTP/1.1.
    const RawResponse both = rawExchange(relay.port(), plainRequest("GET /healthz HTTP/1.0"));
    health = healthOf(both);
    QCOMPARE(health.value("rooms").toInt(), 1);
    QCOMPARE(health.value("members").toInt(), 2);
    // Counts only: no code, no secret.
    QCOMPARE(health.keys(), (QStringList{"members", "rooms", "storeBytes"}));
    QVERIFY(!both.bytes.contains(kCode.toUtf8()));
    QVERIFY(!both.bytes.contains(kSecretA.left(16)));
    // Members are not disturbed by the check.
    b.sendText("{\"t\":\"state\"}");
    // A reaching four texts shows the relay still passes b's text on after the health check.
    QVERIFY(a.waitForTexts(4));
}

void TestRelayHealth::otherPlainRequestsRefused_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::newRow("root") << plainRequest("GET / HTTP/1.1") << 404;
    // The path must match exactly, so a query string makes it unknown.
    QTest::newRow("query") << plainRequest("GET /healthz?full=1 HTTP/1.1") << 404;
    QTest::newRow("sub path") << plainRequest("GET /healthz/x HTTP/1.1") << 404;
    // The right path with a wrong method gives 405, not 404, and HEAD counts as a wrong method.
    QTest::newRow("post") << plainRequest("POST /healthz HTTP/1.1") << 405;
    QTest::newRow("head") << plainRequest("HEAD /healthz HTTP/1.1") << 405;
    QTest::newRow("http 2") << plainRequest("GET /healthz HTTP/2") << 400;
}

void TestRelayHealth::otherPlainRequestsRefused() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    RelayFixture relay;
    QVERIFY(relay.start());
    const RawResponse response = rawExchange(relay.port(), request);
    QCOMPARE(response.status, status);
    // Every refusal still sends a complete head ending in its blank line.
    QVERIFY(response.bytes.endsWith("\r\n\r\n"));
}

QTEST_GUILESS_MAIN(TestRelayHealth)
#include "tst_relayhealth.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/HealthCheck.h"
#include "server/RoomSecret.h"
#include "server/UpgradeRequest.h"

#include <QtTest>
#include <boost/beast/http/write.hpp>
#include <sstream>

using namespace amarel;

class TestUpgradeRequest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void target_data();
    void target();
    void head_data();
    void head();
    void refusalHasNoBody_data();
    void refusalHasNoBody();
    void secretDigest();
};

namespace {
// 64 hex digits in mixed case; checkRoomTarget returns them lower-cased.
const QByteArray kSecret = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ABCDEF";

// The status the relay answers `bytes` with, read as it reads a connection's first bytes: in
// pieces of `chunk` bytes; 0 when it goes on with the upgrade, -1 while the head is incomplete.
int judge(const QByteArray& bytes, qsizetype chunk = 2048) {
    // Pieces are fed only while the head is incomplete, so bytes after the point of decision are
    // never given to it. For example, with chunk 7 the nine garbage bytes go in as a 7-byte piece
    // and then a 2-byte piece.
    RequestHead head;
    for (qsizetype at = 0; at < bytes.size() && head.state() == RequestHead::State::incomplete;
         at += chunk) {
        const QByteArray piece = bytes.mid(at, chunk);
        head.take(std::string_view(piece.constData(), std::size_t(piece.size())));
    }
    // All bytes were used without a decision; the relay would meet this by waiting for more.
    if (head.state() == RequestHead::State::incomplete)
        return -1;
    // A non-zero status refuses the head before its request is examined; 0 lets the checks
    // continue.
    if (const int status = headRefusalStatus(head.state()))
        return status;
    // Health requests are checked before the upgrade rules, so /healthz needs no upgrade headers.
    if (isHealthRequest(head.request()))
        return 200;
    // A status of 0 here means the upgrade goes ahead.
    return checkUpgradeRequest(head.request()).status;
}

// Serializes the response with Beast's stream operator, giving the bytes as they would be sent.
QByteArray wire(const HttpResponse& response) {
    std::ostringstream out;
    out << response;
    return QByteArray::fromStdString(out.str());
}
} // namespace

void TestUpgradeRequest::target_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<char>("role");
    // Role b with the shared secret; rows append to this query or build their own.
    const QByteArray q = "?role=b&secret=" + kSecret;
    QTest::newRow("plain") << "/room/ABCD2345/ws" + q << 0 << "ABCD2345" << 'b';
    QTest::newRow("order swapped")
        << "/room/ABCD2345/ws?secret=" + kSecret + "&role=a" << 0 << "ABCD2345" << 'a';
    // Percent-escapes are decoded as UTF-8, so four escaped Greek letters plus 2345 give an
    // eight-character code.
    QTest::newRow("percent-encoded greek")
        << "/room/%CE%91%CE%92%CE%93%CE%942345/ws" + q << 0 << QStringLiteral("ΑΒΓΔ2345") << 'b';
    QTest::newRow("raw utf-8") << QByteArray("/room/ЖЗИЙ6789/ws") + q << 0
                               << QStringLiteral("ЖЗИЙ6789") << 'b';
    // The length limit counts code points: 63 letters plus one emoji make 64, even though the
    // emoji is four UTF-8 bytes and two UTF-16 units. 65 letters are refused below.
    QTest::newRow("emoji counts as one")
        << "/room/" + QString(63, QLatin1Char('A')).toUtf8() + "%F0%9F%98%80/ws" + q << 0
        << QString(63, QLatin1Char('A')) + QStringLiteral("😀") << 'b';
    // Quote, semicolon and spaces are allowed in a code and come back unchanged.
    QTest::newRow("sql stays data") << "/room/A'%3B%20DROP%20TABLE%20messages%3B--/ws" + q << 0
                                    << QStringLiteral("A'; DROP TABLE messages;--") << 'b';
    // No path normalisation is done: ".." is taken as the code itself.
    QTest::newRow("dot segments are a code") << "/room/../ws" + q << 0 << ".." << 'b';
    // The decoded code may not contain a slash or a control character.
    QTest::newRow("encoded slash") << "/room/AB%2FCD/ws" + q << 400 << "" << char(0);
    QTest::newRow("control character") << "/room/AB%0ACD/ws" + q << 400 << "" << char(0);
    QTest::newRow("65 characters")
        << "/room/" + QByteArray(65, 'A') + "/ws" + q << 400 << "" << char(0);
    QTest::newRow("truncated escape") << "/room/AB%4/ws" + q << 400 << "" << char(0);
    // An overlong two-byte sequence is refused as invalid UTF-8.
    QTest::newRow("overlong utf-8") << "/room/%C0%AF/ws" + q << 400 << "" << char(0);
    // A target whose shape is not /room/<code>/ws gets 404, while a matching shape with bad
    // content gets 400.
    QTest::newRow("no code") << "/room//ws" + q << 404 << "" << char(0);
    QTest::newRow("trailing slash") << "/room/ABCD2345/ws/" + q << 404 << "" << char(0);
    QTest::newRow("absolute form") << "http://h/room/ABCD2345/ws" + q << 404 << "" << char(0);
    // An empty query pair, a repeated parameter, an upper-case role or an escaped secret each make
    // the query invalid.
    QTest::newRow("empty pair") << "/room/ABCD2345/ws" + q + "&" << 400 << "" << char(0);
    QTest::newRow("secret twice") << "/room/ABCD2345/ws" + q + "&secret=" + kSecret << 400 << ""
                                  << char(0);
    QTest::newRow("role upper case")
        << "/room/ABCD2345/ws?role=A&secret=" + kSecret << 400 << "" << char(0);
    // %30 decodes to '0', so the decoded secret would be valid, yet the secret must still appear
    // literally.
    QTest::newRow("secret percent-encoded")
        << "/room/ABCD2345/ws?role=a&secret=%30" + kSecret.mid(1) << 400 << "" << char(0);
}

void TestUpgradeRequest::target() {
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(char, role);
    const UpgradeCheck check = checkRoomTarget(target);
    QCOMPARE(check.status, status);
    if (status == 0) {
        QCOMPARE(check.room.code, code);
        QCOMPARE(check.room.role, role);
        // The secret comes back lower-cased.
        QCOMPARE(check.room.secret, kSecret.toLower());
    }
}

void TestUpgradeRequest::head_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("status");
    const QByteArray line = "GET /room/ABCD2345/ws?role=a&secret=" + kSecret + " HTTP/1.1\r\n";
    // Sec-WebSocket-Version is left out here so each row can append its own.
    const QByteArray upgrade =
        "Host: x\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
        "Sec-WebSocket-Key: a2V5a2V5a2V5a2V5a2V5aw==\r\n";
    QTest::newRow("upgrade") << line + upgrade + "Sec-WebSocket-Version: 13\r\n\r\n" << 0;
    // Header names and the Upgrade and Connection values match regardless of case, and Connection
    // may list several tokens.
    QTest::newRow("header case") << line +
                                        "host: x\r\nupgrade: WebSocket\r\nCONNECTION: upgrade\r\n"
                                        "sec-websocket-key: k\r\nsec-websocket-version: 13\r\n\r\n"
                                 << 0;
    // A plain GET of a room path is not a health request and lacks the upgrade headers.
    QTest::newRow("plain get") << line + "Host: x\r\n\r\n" << 400;
    QTest::newRow("no key") << line + "Host: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                      "Sec-WebSocket-Version: 13\r\n\r\n"
                            << 400;
    // Version 8 gets 426, and that refusal names version 13.
    QTest::newRow("version 8") << line + upgrade + "Sec-WebSocket-Version: 8\r\n\r\n" << 426;
    QTest::newRow("http/1.0") << QByteArray(line).replace("HTTP/1.1", "HTTP/1.0") + upgrade +
                                     "Sec-WebSocket-Version: 13\r\n\r\n"
                              << 400;
    // A method other than GET gets 405, and that refusal carries Allow: GET.
    QTest::newRow("put") << QByteArray(line).replace("GET", "PUT") + upgrade +
                                "Sec-WebSocket-Version: 13\r\n\r\n"
                         << 405;
    // The path is judged before the headers: this head has no Host, yet it gets 404.
    QTest::newRow("bad path first") << QByteArray("GET /x HTTP/1.1\r\n\r\n") << 404;
    QTest::newRow("header without colon") << line + "Broken\r\n\r\n" << 400;
    QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x00\r\n\r\n", 9) << 400;
    // Refused at once, without waiting for a head that will not come.
    QTest::newRow("garbage, unfinished") << QByteArray("\x16\x03\x01\x02\x00", 5) << 400;
    // A valid head missing its final blank line stays undecided.
    QTest::newRow("unfinished") << QByteArray(line + upgrade) << -1;
    // Method names are case-sensitive, so get is treated as an unknown method.
    QTest::newRow("lower-case method")
        << QByteArray(line).replace("GET", "get") + upgrade + "Sec-WebSocket-Version: 13\r\n\r\n"
        << 405;
    // Of repeated Upgrade headers only the first counts, so the later h2c changes nothing.
    QTest::newRow("first upgrade header counts")
        << line + upgrade + "Upgrade: h2c\r\nSec-WebSocket-Version: 13\r\n\r\n"
        << 0;
    // The first Connection header says close, so the later Upgrade token is ignored.
    QTest::newRow("first connection header counts")
        << line + "Connection: close\r\n" + upgrade + "Sec-WebSocket-Version: 13\r\n\r\n"
        << 400;
    QTest::newRow("no host") << QByteArray(line + upgrade).replace("Host: x\r\n", "") +
                                    "Sec-WebSocket-Version: 13\r\n\r\n"
                             << 400;
    // The key must be non-empty. The 24-character key passes, as does the one-character k above,
    // but 25 characters are refused.
    QTest::newRow("empty key")
        << QByteArray(line + upgrade).replace("a2V5a2V5a2V5a2V5a2V5aw==", "") +
               "Sec-WebSocket-Version: 13\r\n\r\n"
        << 400;
    QTest::newRow("key too long") << QByteArray(line + upgrade)
                                             .replace("a2V5a2V5a2V5a2V5a2V5aw==",
                                                      "a2V5a2V5a2V5a2V5a2V5aw==x") +
                                         "Sec-WebSocket-Version: 13\r\n\r\n"
                                  << 400;
    // Versions follow the same first-one-wins rule.
    QTest::newRow("version twice, first counts")
        << line + upgrade + "Sec-WebSocket-Version: 8\r\nSec-WebSocket-Version: 13\r\n\r\n"
        << 426;
    QTest::newRow("health") << QByteArray("GET /healthz HTTP/1.0\r\n\r\n") << 200;
    // HTTP/1.0 is allowed for health checks only, and HTTP/2 is refused.
    QTest::newRow("health over http/2") << QByteArray("GET /healthz HTTP/2\r\n\r\n") << 400;
    // bare ends in an empty X-Pad header, and padded fills it with p so that the head totals
    // exactly `total` bytes.
    const QByteArray bare = line + upgrade + "Sec-WebSocket-Version: 13\r\nX-Pad: \r\n\r\n";
    const auto padded = [&](qsizetype total) {
        return QByteArray(bare).replace("X-Pad: ",
                                        "X-Pad: " + QByteArray(total - bare.size(), 'p'));
    };
    QTest::newRow("8192 bytes") << padded(8192) << 0;
    // 8192 bytes is the largest head accepted; one more byte gives 431.
    QTest::newRow("8193 bytes") << padded(8193) << 431;
    // The limit applies even without an end of head, so the verdict is 431 rather than a wait for
    // more bytes.
    QTest::newRow("no end within the limit") << line + QByteArray(9000, 'p') << 431;
}

void TestUpgradeRequest::head() {
    QFETCH(QByteArray, head);
    QFETCH(int, status);
    // Pieces of 2048, 1 and 7 bytes split the head at different offsets, and single bytes cut
    // through every CRLF pair.
    QCOMPARE(judge(head), status);
    // The same verdict whatever pieces the bytes arrive in.
    QCOMPARE(judge(head, 1), status);
    QCOMPARE(judge(head, 7), status);
}

void TestUpgradeRequest::refusalHasNoBody_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArray>("header"); // what the status needs besides
    // For statuses that need no extra header, the column holds just a line ending, which any
    // response contains.
    QTest::newRow("400") << 400 << QByteArray("HTTP/1.1 400 Bad Request\r\n") << QByteArray("\r\n");
    QTest::newRow("403") << 403 << QByteArray("HTTP/1.1 403 Forbidden\r\n") << QByteArray("\r\n");
    QTest::newRow("404") << 404 << QByteArray("HTTP/1.1 404 Not Found\r\n") << QByteArray("\r\n");
    QTest::newRow("405") << 405 << QByteArray("HTTP/1.1 405 Method Not Allowed\r\n")
                         << QByteArray("\r\nAllow: GET\r\n");
    QTest::newRow("426") << 426 << QByteArray("HTTP/1.1 426 Upgrade Required\r\n")
                         << QByteArray("\r\nSec-WebSocket-Version: 13\r\n");
    QTest::newRow("429") << 429 << QByteArray("HTTP/1.1 429 Too Many Requests\r\n")
                         << QByteArray("\r\n");
    QTest::newRow("431") << 431 << QByteArray("HTTP/1.1 431 Request Header Fields Too Large\r\n")
                         << QByteArray("\r\n");
    QTest::newRow("503") << 503 << QByteArray("HTTP/1.1 503 Service Unavailable\r\n")
                         << QByteArray("\r\n");
}

// Content-Length 0, Connection close and a single blank line at the very end together mean no body
// follows the headers.
void TestUpgradeRequest::refusalHasNoBody() {
    QFETCH(int, status);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, header);
    const QByteArray response = wire(httpRefusal(status));
    QVERIFY(response.startsWith(statusLine));
    QVERIFY(response.contains(header));
    QVERIFY(response.contains("\r\nContent-Length: 0\r\n"));
    QVERIFY(response.contains("\r\nConnection: close\r\n"));
    QVERIFY(response.endsWith("\r\n\r\n"));
    QCOMPARE(response.count("\r\n\r\n"), 1);
}

void TestUpgradeRequest::secretDigest() {
    const QByteArray lower = kSecret.toLower();
    // secretDigest is the 32-byte SHA-256 of the lower-cased secret, so its hex form equals
    // QCryptographicHash's.
    QCOMPARE(amarel::secretDigest(lower).size(), 32);
    // The case of the input does not change the digest.
    QCOMPARE(amarel::secretDigest(kSecret), amarel::secretDigest(lower));
    QCOMPARE(amarel::secretDigest(lower).toHex(),
             QCryptographicHash::hash(lower, QCryptographicHash::Sha256).toHex());
    QVERIFY(digestsEqual(amarel::secretDigest(lower), amarel::secretDigest(kSecret.toUpper())));
    QVERIFY(!digestsEqual(amarel::secretDigest(lower), amarel::secretDigest(QByteArray(64, 'a'))));
    // Inputs of different length never compare equal.
    QVERIFY(!digestsEqual("abc", "abcd"));
    // The tag is eight characters long, with no part of the code visible in it.
    QCOMPARE(roomTag(QStringLiteral("ABCD2345")).size(), 8);
    QVERIFY(!roomTag(QStringLiteral("ABCD2345")).contains(QStringLiteral("ABCD")));
}

QTEST_APPLESS_MAIN(TestUpgradeRequest)
#include "tst_upgraderequest.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "crypto/Identity.h"
#include "crypto/Sealing.h"
#include "protocol/AudioFrame.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace amarel;
using namespace amarel::e2e;

namespace {

// Two fresh random identities with the keys each side agrees for the other's public key. The
// boolean passed to agree differs between the two sides. The dereference relies on agreement
// succeeding for valid keys.
struct Pair {
    Identity a = Identity::generate();
    Identity b = Identity::generate();
    SessionKeys aKeys = *SessionKeys::agree(a, b.publicKey(), true);
    SessionKeys bKeys = *SessionKeys::agree(b, a.publicKey(), false);
};

// Lists the top-level JSON keys of the encoded message, sorted so comparisons ignore key order.
QStringList keysOf(const Msg& msg) {
    QStringList keys = QJsonDocument::fromJson(msg.encode()).object().keys();
    keys.sort();
    return keys;
}

// Decodes the base64 enc field into the raw box bytes. It expects enc to be set.
QByteArray boxOf(const Msg& msg) {
    return QByteArray::fromBase64(msg.enc->toLatin1());
}

// Replaces enc with the base64 of the given box, so altered boxes can be fed back to openMessage.
Msg withBox(Msg msg, const QByteArray& box) {
    msg.enc = QString::fromLatin1(box.toBase64());
    return msg;
}

QByteArray opusPacket(int n, char fill) {
    return QByteArray(n, fill);
}

// Builds n bytes counting up from the given value, used as a fixed nonce to get deterministic
// output.
QByteArray counting(int from, int n) {
    QByteArray out(n, Qt::Uninitialized);
    for (int k = 0; k < n; ++k)
        out[k] = char(from + k);
    return out;
}

// Two fixed identities and their keys; the expected bytes below come from
// tests/crypto/sealing_vectors.py, worked out apart from libsodium.
struct FixedPair {
    Identity a =
        *Identity::fromSecretText(QStringLiteral("AQBPDPPGJosQGbeWIF8RUIWUAkTEOslSROadLV6rVfP="));
    Identity b =
        *Identity::fromSecretText(QStringLiteral("oaNwzKUbh7baunsdzv4vpBWgh7Q7nwo0wmd8nY6+k1T="));
    SessionKeys aKeys = *SessionKeys::agree(a, b.publicKey(), true);
    SessionKeys bKeys = *SessionKeys::agree(b, a.publicKey(), false);
};

} // namespace

class TestSealing : public QObject {
    Q_OBJECT
private slots:
    void eachKindOpensAsSent_data();
    void eachKindOpensAsSent();
    void framesOpenAsSent_data();
    void framesOpenAsSent();
    void alteredMessageRefused_data();
    void alteredMessageRefused();
    void alteredFrameRefused_data();
    void alteredFrameRefused();
    void wrongKeysRefused();
    void nonceNeverRepeats();
    void replayUnderAnotherIdRefused();
    void identityKeptAsText();
    void fixedIdentitiesKnownPublicKeys();
    void messageKnownAnswer();
    void frameKnownAnswer();
    void safetyNumberSameOnBothSides();
};

// Each row gives an inner message and the keys left readable on the sealed outer one. t is always
// kept, id and store only when the inner message has them, and everything else goes into enc.
void TestSealing::eachKindOpensAsSent_data() {
    QTest::addColumn<Msg>("inner");
    QTest::addColumn<QStringList>("clearKeys");

    Msg state(QStringLiteral("state"));
    state.mic = true;
    state.mode = QStringLiteral("walkie");
    state.battery = 42;
    QTest::newRow("state") << state << QStringList{"enc", "t"};
    Msg note(QStringLiteral("note"));
    note.id = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000001");
    note.store = true;
    note.ts = 1700000000.25;
    note.text = QStringLiteral("meet me at 8 \u2764\ufe0f");
    QTest::newRow("note") << note << QStringList{"enc", "id", "store", "t"};
    Msg voice(QStringLiteral("voice"));
    voice.id = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000002");
    voice.store = true;
    voice.data = QString::fromLatin1(AudioFrame::pack(1, 0, {opusPacket(60, 'x')}).toBase64());
    voice.dur = 1.5;
    QTest::newRow("voice") << voice << QStringList{"enc", "id", "store", "t"};
    Msg nudge(QStringLiteral("nudge"));
    nudge.id = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000003");
    nudge.store = true;
    nudge.kind = QStringLiteral("hug");
    QTest::newRow("nudge") << nudge << QStringList{"enc", "id", "store", "t"};
    Msg touch(QStringLiteral("touch"));
    touch.i = 0.5;
    touch.s = 0.25;
    QTest::newRow("touch") << touch << QStringList{"enc", "t"};
    Msg ack(QStringLiteral("ack"));
    ack.id = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000004");
    QTest::newRow("ack") << ack << QStringList{"enc", "id", "t"};
    Msg token(QStringLiteral("pttToken"));
    token.text = QStringLiteral("00ff");
    QTest::newRow("push-to-talk token") << token << QStringList{"enc", "t"};
}

void TestSealing::eachKindOpensAsSent() {
    QFETCH(Msg, inner);
    QFETCH(QStringList, clearKeys);
    Pair p;
    const Msg outer = sealMessage(p.aKeys, inner);
    QCOMPARE(keysOf(outer), clearKeys);
    QCOMPARE(outer.t, inner.t);
    QCOMPARE(outer.id, inner.id);
    QCOMPARE(outer.store, inner.store);
    // Nothing of the content is readable on the wire.
    const QByteArray wire = outer.encode();
    // Neither the note text nor the nudge kind may appear anywhere in the encoded outer message.
    if (inner.text)
        QVERIFY(!wire.contains(inner.text->toUtf8()));
    if (inner.kind)
        QVERIFY(!wire.contains(inner.kind->toUtf8()));
    QCOMPARE(openMessage(p.bKeys, outer), std::optional<Msg>(inner));
    // Through the JSON text as the relay forwards it.
    QCOMPARE(openMessage(p.bKeys, *Msg::decode(wire)), std::optional<Msg>(inner));
}

// Frames cover several packets, two codec values, a header with no packets, and a single empty
// packet.
void TestSealing::framesOpenAsSent_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("walkie, three Opus packets") << AudioFrame::pack(
        1, 0x0102, {opusPacket(70, 'a'), opusPacket(65, 'b'), opusPacket(3, 'c')});
    QTest::newRow("together, five mu-law packets")
        << AudioFrame::pack(2, 65535, QList<QByteArray>(5, opusPacket(320, 'm')));
    QTest::newRow("header only") << AudioFrame::pack(1, 7, {});
    QTest::newRow("empty packet") << AudioFrame::pack(1, 9, {QByteArray()});
}

void TestSealing::framesOpenAsSent() {
    QFETCH(QByteArray, frame);
    Pair p;
    const QByteArray sealed = sealFrame(p.aKeys, frame);
    // Sealing adds only a nonce and a tag. The marker stays, the codec byte gains sealedCodecBit,
    // and the two bytes after it are kept as they were.
    QCOMPARE(sealed.size(), frame.size() + nonceBytes + tagBytes);
    QCOMPARE(quint8(sealed[0]), AudioFrame::marker);
    QCOMPARE(quint8(sealed[1]), quint8(frame[1]) | sealedCodecBit);
    QCOMPARE(sealed.mid(2, 2), frame.mid(2, 2));
    QVERIFY(isSealedFrame(sealed));
    QVERIFY(!isSealedFrame(frame));
    // Eight bytes of packet data, taken past the header and the first record's 2-byte length, must
    // not show up in the sealed bytes. This is checked only when the frame is long enough.
    if (frame.size() > AudioFrame::headerSize + 8)
        QVERIFY(!sealed.contains(frame.mid(AudioFrame::headerSize + 2, 8)));
    QCOMPARE(openFrame(p.bKeys, sealed), std::optional<QByteArray>(frame));
}

void TestSealing::alteredMessageRefused_data() {
    QTest::addColumn<QString>("change");
    // Each name selects one alteration, from flipped bits in the nonce, ciphertext or tag, to
    // changed clear fields, to a box that is truncated, emptied or prefixed with characters
    // outside the base64 alphabet.
    for (const char* change : {"nonce", "ciphertext", "tag", "outer id", "outer type",
                               "outer store", "no store", "truncated", "not base64", "empty"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TestSealing::alteredMessageRefused() {
    QFETCH(QString, change);
    Pair p;
    Msg note(QStringLiteral("note"));
    note.id = QStringLiteral("A");
    note.store = true;
    note.text = QStringLiteral("hello there");
    Msg outer = sealMessage(p.aKeys, note);
    QByteArray box = boxOf(outer);
    // The outer id, type and store are bound to the box, so changing or removing any of them must
    // make opening fail, just as flipping a bit in the box does.
    if (change == "nonce")
        box[3] = char(box[3] ^ 1);
    else if (change == "ciphertext")
        box[nonceBytes + 2] = char(box[nonceBytes + 2] ^ 0x40);
    else if (change == "tag")
        box[box.size() - 1] = char(box[box.size() - 1] ^ 0x80);
    else if (change == "outer id")
        outer.id = QStringLiteral("B");
    else if (change == "outer type")
        outer.t = QStringLiteral("voice");
    else if (change == "outer store")
        outer.store = false;
    else if (change == "no store")
        outer.store.reset();
    else if (change == "truncated")
        box.chop(1);
    else if (change == "empty")
        box.clear();
    if (change == "not base64")
        outer.enc = QStringLiteral("@@@@") + *outer.enc;
    else
        outer = withBox(outer, box);
    QCOMPARE(openMessage(p.bKeys, outer), std::nullopt);
}

void TestSealing::alteredFrameRefused_data() {
    // at is the byte to flip, with 0 meaning none and -1 meaning the last byte (the tag). cut is
    // how many bytes to drop from the end.
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("cut");
    QTest::newRow("codec byte") << 1 << 0;
    QTest::newRow("seq") << 3 << 0;
    QTest::newRow("nonce") << 10 << 0;
    QTest::newRow("packets") << 40 << 0;
    QTest::newRow("tag") << -1 << 0;
    QTest::newRow("cut short") << 0 << 5;
    QTest::newRow("only header and nonce") << 0 << 80;
}

void TestSealing::alteredFrameRefused() {
    QFETCH(int, at);
    QFETCH(int, cut);
    Pair p;
    QByteArray sealed = sealFrame(p.aKeys, AudioFrame::pack(1, 5, {opusPacket(60, 'z')}));
    if (at < 0)
        at = int(sealed.size()) - 1;
    // The codec byte keeps its sealed bit so that the frame is still taken as sealed.
    if (at > 0)
        sealed[at] = char(sealed[at] ^ (at == 1 ? 0x01 : 0x10));
    // The cut is capped at size - 4, so at least four bytes always remain.
    sealed.chop(std::min<qsizetype>(cut, sealed.size() - 4));
    QCOMPARE(openFrame(p.bKeys, sealed), std::nullopt);
}

void TestSealing::wrongKeysRefused() {
    Pair p;
    Pair other;
    Msg state(QStringLiteral("state"));
    state.mic = true;
    const Msg outer = sealMessage(p.aKeys, state);
    // Keys agreed by an unrelated pair cannot open the message.
    QCOMPARE(openMessage(other.bKeys, outer), std::nullopt);
    // Reflected back to its sender: the two directions have their own keys.
    QCOMPARE(openMessage(p.aKeys, outer), std::nullopt);
    const QByteArray frame = sealFrame(p.aKeys, AudioFrame::pack(1, 0, {opusPacket(40, 'q')}));
    QCOMPARE(openFrame(other.bKeys, frame), std::nullopt);
    QCOMPARE(openFrame(p.aKeys, frame), std::nullopt);
    // The same two identities agree the same keys again (stored notes stay readable).
    const SessionKeys again = *SessionKeys::agree(p.b, p.a.publicKey(), false);
    QCOMPARE(openMessage(again, outer), std::optional<Msg>(state));
    // A public key of 31 bytes is refused, so agree returns no value.
    QCOMPARE(SessionKeys::agree(p.a, QByteArray(31, 'k'), true).has_value(), false);
}

void TestSealing::nonceNeverRepeats() {
    Pair p;
    Msg touch(QStringLiteral("touch"));
    touch.i = 1.0;
    QSet<QByteArray> nonces;
    const QByteArray frame = AudioFrame::pack(1, 0, {opusPacket(60, 'n')});
    // 1000 messages and 1000 frames are sealed under the same keys. All 2000 nonces must differ,
    // across both kinds. The nonce opens a message box, and in a frame it follows the header.
    for (int k = 0; k < 1000; ++k) {
        nonces.insert(boxOf(sealMessage(p.aKeys, touch)).left(nonceBytes));
        nonces.insert(sealFrame(p.aKeys, frame).mid(AudioFrame::headerSize, nonceBytes));
    }
    QCOMPARE(nonces.size(), 2000);
}

void TestSealing::replayUnderAnotherIdRefused() {
    Pair p;
    Msg note(QStringLiteral("note"));
    note.id = QStringLiteral("OLD");
    note.store = true;
    note.text = QStringLiteral("seen once");
    Msg replay = sealMessage(p.aKeys, note);
    // Reusing a sealed box under a new id, or under another type, must fail because both are part
    // of what the box is bound to.
    replay.id = QStringLiteral("NEW");
    QCOMPARE(openMessage(p.bKeys, replay), std::nullopt);
    // Nor under another type.
    Msg moved = sealMessage(p.aKeys, note);
    moved.t = QStringLiteral("nudge");
    QCOMPARE(openMessage(p.bKeys, moved), std::nullopt);
}

void TestSealing::identityKeptAsText() {
    const Identity id = Identity::generate();
    // The secret text must round-trip to the same public key. Short text, 33 bytes of key material
    // and a bad prefix are all refused.
    const std::optional<Identity> back = Identity::fromSecretText(id.secretText());
    QVERIFY(back);
    QCOMPARE(back->publicKey(), id.publicKey());
    QCOMPARE(id.publicKey().size(), keyBytes);
    // The secret text must not contain the public key's base64.
    QVERIFY(!id.secretText().contains(QString::fromLatin1(id.publicKey().toBase64())));
    QVERIFY(!Identity::fromSecretText(QStringLiteral("short")));
    QVERIFY(!Identity::fromSecretText(QString::fromLatin1(QByteArray(33, 'x').toBase64())));
    QVERIFY(!Identity::fromSecretText(QStringLiteral("!!") + id.secretText()));
}

void TestSealing::fixedIdentitiesKnownPublicKeys() {
    const FixedPair p;
    // Known public keys for the fixed secrets pin down how secret text becomes a key.
    QCOMPARE(p.a.publicKey().toHex(),
             QByteArray("07a37cbc142093c8b755dc1b10e86cb426374ad16aa853ed0bdfc0b2b86d1c7c"));
    QCOMPARE(p.b.publicKey().toHex(),
             QByteArray("ad438bfae31f6c093d61d4339255ea798092c9fadd07b97827f4b0ae9dee7c1c"));
}

// The box is the nonce, then the ciphertext of the inner message's JSON and the tag; the
// associated data is "amarel-msg-v1", t, "1" and the id, and "t" for store, each after a NUL.
void TestSealing::messageKnownAnswer() {
    const FixedPair p;
    Msg note(QStringLiteral("note"));
    note.id = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000001");
    note.store = true;
    note.text = QStringLiteral("meet me at 8");
    // The inner JSON is compact with its keys sorted, and these are the exact bytes that get
    // encrypted.
    QCOMPARE(note.encode(), QByteArray(R"({"id":"0F1E2D3C-0000-4000-8000-000000000001",)"
                                       R"("store":true,"t":"note","text":"meet me at 8"})"));

    // A fixed counting nonce makes the box deterministic, so it can be compared with the
    // independently computed bytes.
    const Msg outer = detail::sealMessageWithNonce(p.aKeys, note, counting(0x30, nonceBytes));
    QCOMPARE(boxOf(outer).toHex(),
             QByteArray("303132333435363738393a3b3c3d3e3f4041424344454647"
                        "72b0b110d4c9fc35b926f336a91b3a7668cc259da96c115a64d23f35596db050f4ef"
                        "f259f726d7de6984e21ed114f57c4bc76fcb99c0427c3a153906a3fe64603dd970d7"
                        "079720b76375c1df0b0a6253b855da9248d9dad8bd004d84f55e4d79b906ff"
                        "7161b3e160a677fd"));
    // The outer message keeps enc, id, store and t, in sorted order, and drops text.
    QCOMPARE(
        outer.encode(),
        QByteArray(R"({"enc":"MDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHcrCxENTJ/DW5JvM2qRs6dmjMJZ2pbBFa)"
                   R"(ZNI/NVltsFD07/JZ9ybX3mmE4h7RFPV8S8dvy5nAQnw6FTkGo/5kYD3ZcNcHlyC3Y3XB3wsK)"
                   R"(YlO4VdqSSNna2L0ATYT1Xk15uQb/cWGz4WCmd/0=",)"
                   R"("id":"0F1E2D3C-0000-4000-8000-000000000001","store":true,"t":"note"})"));
    QCOMPARE(openMessage(p.bKeys, outer), std::optional<Msg>(note));
}

// The header with the sealed bit on the codec byte (also the associated data after
// "amarel-frame-v1" and a NUL), the nonce, then the sealed packet records and the tag.
void TestSealing::frameKnownAnswer() {
    const FixedPair p;
    const QByteArray clear =
        AudioFrame::pack(1, 0x0102, {QByteArray::fromHex("deadbe"), QByteArray::fromHex("ef01")});
    // The clear frame is a 4-byte header followed by each packet as a 2-byte big-endian length and
    // its bytes: 0003 before three bytes, 0002 before two.
    QCOMPARE(clear.toHex(), QByteArray("a1010102"
                                       "0003deadbe"
                                       "0002ef01"));

    const QByteArray sealed =
        detail::sealFrameWithNonce(p.aKeys, clear, counting(0x60, nonceBytes));
    // The sealed frame is the header with the sealed bit, the nonce as given, ciphertext as long
    // as the packet records, then the tag.
    QCOMPARE(sealed.toHex(), QByteArray("a1810102"
                                        "606162636465666768696a6b6c6d6e6f7071727374757677"
                                        "a1205d64c71b7b68c8"
                                        "c413f392df64020f39b06bf3daafda69"));
    QCOMPARE(openFrame(p.bKeys, sealed), std::optional<QByteArray>(clear));
}

// The safety number is the same whichever key comes first. It is six groups of five digits, and a
// third identity gives a different one.
void TestSealing::safetyNumberSameOnBothSides() {
    Pair p;
    const QString ab = safetyNumber(p.a.publicKey(), p.b.publicKey());
    QCOMPARE(safetyNumber(p.b.publicKey(), p.a.publicKey()), ab);
    static const QRegularExpression shape(QStringLiteral("^\\d{5}( \\d{5}){5}$"));
    QVERIFY2(shape.match(ab).hasMatch(), qPrintable(ab));
    const Identity c = Identity::generate();
    QVERIFY(safetyNumber(p.a.publicKey(), c.publicKey()) != ab);
}

QTEST_GUILESS_MAIN(TestSealing)
#include "tst_sealing.moc"

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "E2EPair.h"
#include "RecordingRelay.h"
#include "core/Localized.h"
#include "crypto/Identity.h"
#include "crypto/Sealing.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace amarel;
using namespace amarel::e2e;

namespace {

QStringList texts(const QList<Note>& notes) {
    QStringList out;
    for (const Note& note : notes)
        out.append(note.text.value_or(QStringLiteral("-")));
    return out;
}

QStringList keysOf(const QByteArray& json) {
    QStringList keys = QJsonDocument::fromJson(json).object().keys();
    keys.sort();
    return keys;
}

bool subset(const QStringList& keys, const QStringList& allowed) {
    return std::all_of(keys.begin(), keys.end(),
                       [&](const QString& k) { return allowed.contains(k); });
}

// The relay address of a side, as its model builds it.
QUrl relayUrlOf(Side& side, const QString& code, const QString& role) {
    return *Pairing::relayURL(side.model->settings().serverURL(),
                              QStringLiteral("relay.example.invalid"), code, role,
                              side.secrets.read(QStringLiteral("secret")).value());
}

// The side's program starts again on what it kept (preferences, notes, secrets), with the
// bundle it is given.
void restart(Side& side, const QString& e2e) {
    side.relay->setDelegate(nullptr);
    side.model.reset();
    side.tap.reset();
    side.bundle = BundleInfo(ModelDoubles::writeBundle(side.dir.path(), sideInfo(e2e)));
    side.make();
    side.tap = std::make_unique<Tap>(*side.model);
    side.relay->setDelegate(side.tap.get());
    side.model->start();
    side.recordPermission.answerAll();
}

// A hello in the partner's name offering `key`, as a relay could make one.
QByteArray helloOffering(const QByteArray& key) {
    Msg hello(MsgType::hello);
    hello.name = QStringLiteral("Bo");
    hello.e2e = QJsonObject{{QStringLiteral("v"), version},
                            {QStringLiteral("pk"), QString::fromLatin1(key.toBase64())}};
    return hello.encode();
}

// What `role` sent from `from` on that went over the relay in the clear: every message but
// hellos and pings without `enc`, every frame without the sealed bit.
QStringList clearFrom(const RecordingRelay& recording, const QString& role, qsizetype from) {
    QStringList out;
    for (const RecordingRelay::Seen& seen : recording.seen.mid(from)) {
        if (seen.role != role || seen.bytes == "ping")
            continue;
        if (seen.binary) {
            if (!isSealedFrame(seen.bytes))
                out.append(QStringLiteral("frame of %1 bytes").arg(seen.bytes.size()));
            continue;
        }
        const std::optional<Msg> msg = Msg::decode(seen.bytes);
        if (!msg || (msg->t != QLatin1String("hello") && !msg->enc))
            out.append(QString::fromUtf8(seen.bytes.left(120)));
    }
    return out;
}

bool hasId(const QList<Note>& notes, const QString& id) {
    return std::any_of(notes.begin(), notes.end(), [&](const Note& n) { return n.id == id; });
}

// Acknowledgements of `id` that `role` sent from `from` on, as the relay saw them.
int acksOf(const RecordingRelay& recording, const QString& role, const QString& id,
           qsizetype from) {
    int count = 0;
    for (const RecordingRelay::Seen& seen : recording.seen.mid(from)) {
        const std::optional<Msg> msg = seen.binary ? std::nullopt : Msg::decode(seen.bytes);
        if (seen.role == role && msg && msg->t == QLatin1String("ack") && msg->id == id)
            ++count;
    }
    return count;
}

} // namespace

// Encryption between two of our devices through the real relay, with a recording relay in
// between that keeps every member message as a relay operator would see it.
class TestE2EEncryption : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void relaySeesOnlyTypesIdsAndStoreFlags();
    void mixedPairTalksInTheClear();
    void changedKeyIsShownAndNotesWait();
    void partnerThatStopsEncryptingIsTold();
    void tamperedNoteIsDroppedAndAcknowledged();
    void injectedKeyKeepsTheLinkSealed();
    void unsealedMessagesAreRefusedWhileSealing();
    void replayedNoteIsAcknowledgedNotShown();

private:
    RelayProcess m_relay;
};

void TestE2EEncryption::initTestCase() {
    installTranslations();
    QVERIFY2(m_relay.start(), m_relay.output().constData());
}

void TestE2EEncryption::relaySeesOnlyTypesIdsAndStoreFlags() {
    RecordingRelay recording(m_relay.url());
    QVERIFY(recording.listen());
    Pair p(recording.url(), QStringLiteral("YES"), QStringLiteral("YES"));
    QVERIFY(p.connectBoth());
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().on() && p.b.model->encryption().on(), 10000);
    QVERIFY(!p.a.model->encryption().safetyNumber().isEmpty());
    QCOMPARE(p.a.model->encryption().safetyNumber(), p.b.model->encryption().safetyNumber());
    QVERIFY(p.a.model->problem().isEmpty());
    // Before the first exchange of keys of a new pairing, hellos and states went in the clear.
    const qsizetype from = recording.seen.size();

    // Online: notes both ways, a nudge, a touch and walkie talk.
    p.a.model->notes().sendNote(QStringLiteral("live words for Bo"));
    p.b.model->notes().sendNote(QStringLiteral("live words for Ada"));
    QTRY_COMPARE_WITH_TIMEOUT(texts(p.b.model->notes().all()).size(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(texts(p.a.model->notes().all()).size(), 2, 10000);
    QVERIFY(texts(p.b.model->notes().all()).contains(QStringLiteral("live words for Bo")));
    QVERIFY(texts(p.a.model->notes().all()).contains(QStringLiteral("live words for Ada")));
    const qsizetype hapticsB = p.b.hapticsPlayed().size();
    p.a.model->touches().sendNudge(Haptics::Pattern::hug);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.hapticsPlayed().mid(hapticsB), QStringList{QStringLiteral("hug")},
                              10000);
    p.a.model->touches().sendTouch(0.75, 0.25, true);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.tap->received(QStringLiteral("touch")).size(), 1, 10000);
    QCOMPARE(p.b.tap->received(QStringLiteral("touch")).first().i, std::optional<double>(0.75));
    p.a.say(testsignals::speechLike(48000));
    p.a.model->talk().pttPress();
    QVERIFY(p.run(Milliseconds(1000)));
    p.a.model->talk().pttRelease();
    QVERIFY(p.run(Milliseconds(300)));
    QVERIFY(p.b.tap->frames.size() >= 10);
    for (const QByteArray& frame : p.b.tap->frames)
        QCOMPARE(AudioFrame::unpack(frame)->packets.size(), 3);
    QVERIFY(sound::firstSound(p.b.heard) < p.b.heard.size());

    // Away: what the relay keeps for Bo is sealed too, and still opens after reconnecting.
    p.b.relay->stop();
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Waiting, 10000);
    p.a.model->notes().sendNote(QStringLiteral("words kept while away"));
    p.a.say(testsignals::speechLike(48000 * 3 / 2));
    p.a.model->talk().pttPress();
    QVERIFY(p.a.model->talk().recordingNote());
    QVERIFY(p.run(Milliseconds(1500)));
    p.a.model->talk().pttRelease();
    const Note voice = p.a.model->notes().all().last();
    QVERIFY(voice.voice.has_value());
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::stored, 10000);
    p.b.relay->start(relayUrlOf(p.b, p.code, QStringLiteral("b")));
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->notes().all().size(), 4, 10000);
    QCOMPARE(p.b.model->notes().all()[2].text, std::optional<QString>("words kept while away"));
    QCOMPARE(p.b.model->notes().all()[3].voice, voice.voice);
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::delivered,
                              10000);
    QCOMPARE(p.b.model->encryption().endToEnd().refused(), 0);
    QCOMPARE(p.a.model->encryption().endToEnd().refused(), 0);

    // What the relay saw: types, ids and store flags; the hello with its offer; sealed frames.
    int binaries = 0;
    int sealedTexts = 0;
    const QByteArray voiceText = voice.voice->toBase64().mid(40, 40);
    for (const RecordingRelay::Seen& seen : recording.seen.mid(from)) {
        for (const char* secret : {"live words", "words kept", "\"kind\"", "\"text\"", "\"mic\""})
            QVERIFY2(!seen.bytes.contains(secret), seen.bytes.left(200).constData());
        QVERIFY(!seen.bytes.contains(voiceText));
        if (seen.binary) {
            ++binaries;
            QVERIFY(isSealedFrame(seen.bytes));
            continue;
        }
        if (seen.bytes == "ping")
            continue;
        const QStringList keys = keysOf(seen.bytes);
        const Msg msg = *Msg::decode(seen.bytes);
        if (msg.t == QLatin1String("hello")) {
            QVERIFY2(subset(keys, {"t", "name", "tz", "e2e"}), seen.bytes.constData());
            continue;
        }
        QVERIFY2(subset(keys, {"t", "id", "store", "enc"}) && keys.contains("enc"),
                 seen.bytes.constData());
        ++sealedTexts;
    }
    QVERIFY(binaries >= 10);
    QVERIFY(sealedTexts >= 8);
    // No clear Opus packet of what Bo heard went over the relay.
    for (const QByteArray& frame : std::as_const(p.b.tap->frames)) {
        const QList<QByteArray> packets = AudioFrame::unpack(frame)->packets;
        for (const QByteArray& packet : packets)
            for (const RecordingRelay::Seen& seen : std::as_const(recording.seen))
                QVERIFY(packet.size() < 8 || !seen.bytes.contains(packet));
    }
}

void TestE2EEncryption::mixedPairTalksInTheClear() {
    RecordingRelay recording(m_relay.url());
    QVERIFY(recording.listen());
    Pair p(recording.url(), QStringLiteral("YES"), QStringLiteral("NO"));
    QVERIFY(p.connectBoth());
    p.a.model->notes().sendNote(QStringLiteral("to the plain side"));
    p.b.model->notes().sendNote(QStringLiteral("from the plain side"));
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->notes().all().size(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->notes().all().first().status == Note::Status::delivered,
                             10000);
    p.a.say(testsignals::speechLike(48000));
    p.a.model->talk().pttPress();
    QVERIFY(p.run(Milliseconds(800)));
    p.a.model->talk().pttRelease();
    QVERIFY(p.run(Milliseconds(200)));
    QVERIFY(p.b.tap->wireFrames.size() >= 8);
    QCOMPARE(p.b.tap->wireFrames, p.b.tap->frames);

    QVERIFY(!p.a.model->encryption().on());
    QVERIFY(!p.b.model->encryption().on());
    QVERIFY(p.a.model->encryption().safetyNumber().isEmpty());
    QVERIFY(p.a.model->problem().isEmpty());
    QVERIFY(!p.a.model->encryption().stopped());
    // Nothing sealed; the only trace of encryption is the offer in the side's own hello.
    for (const RecordingRelay::Seen& seen : std::as_const(recording.seen)) {
        if (seen.binary) {
            QVERIFY(!isSealedFrame(seen.bytes));
            continue;
        }
        if (seen.bytes == "ping")
            continue;
        const Msg msg = *Msg::decode(seen.bytes);
        QVERIFY2(!msg.enc, seen.bytes.constData());
        QVERIFY2(!msg.e2e || (seen.role == "a" && msg.t == "hello"), seen.bytes.constData());
    }
    QVERIFY(std::any_of(recording.seen.begin(), recording.seen.end(),
                        [](const auto& seen) { return seen.bytes.contains("to the plain side"); }));
}

void TestE2EEncryption::changedKeyIsShownAndNotesWait() {
    Pair p(m_relay.url(), QStringLiteral("YES"), QStringLiteral("YES"));
    QVERIFY(p.connectBoth());
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().on() && p.b.model->encryption().on(), 10000);
    const QString before = p.a.model->encryption().safetyNumber();

    // Bo's device comes back with another identity key.
    QVERIFY(p.b.secrets.write(QStringLiteral("identity"), Identity::generate().secretText()));
    restart(p.b, QStringLiteral("YES"));
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().partnerKeyChanged(), 10000);
    QVERIFY(!p.a.model->encryption().on());
    QCOMPARE(p.a.model->problem(), localized("problem.partnerKeyChanged"));
    QCOMPARE(p.a.model->toast(), localized("toast.partnerKeyChanged", QStringLiteral("Bo")));
    // Still the pinned key's number until the person trusts the new one, and beside it the
    // number of the new key: the one Bo now reads out.
    QCOMPARE(p.a.model->encryption().safetyNumber(), before);
    QCOMPARE(p.a.model->encryption().newSafetyNumber(), p.b.model->encryption().safetyNumber());

    p.a.model->notes().sendNote(QStringLiteral("waits for trust"));
    // Sealed under the key Ada has not trusted: not shown, and not acknowledged either.
    p.b.model->notes().sendNote(QStringLiteral("from the new key"));
    QVERIFY(p.run(Milliseconds(500)));
    // Bo's note has reached Ada before she decides.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(p.a.tap->wire.cbegin(), p.a.tap->wire.cend(),
                                         [](const Msg& msg) { return msg.t == "note"; }),
                             10000);
    QCOMPARE(p.a.model->notes().all().last().status, Note::Status::sending);
    QVERIFY(p.b.model->notes().all().first().text == QStringLiteral("from the new key"));
    QCOMPARE(p.b.model->notes().all().first().status, Note::Status::sending);
    QCOMPARE(p.a.model->notes().all().size(), 1);

    QVERIFY(p.a.model->encryption().trustPartnerKey(p.b.model->encryption().safetyNumber()));
    QVERIFY(p.a.model->encryption().on());
    QVERIFY(p.a.model->encryption().newSafetyNumber().isEmpty());
    QVERIFY(!p.a.model->encryption().partnerKeyChanged());
    QVERIFY(p.a.model->problem().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(texts(p.b.model->notes().all()),
                              (QStringList{"from the new key", "waits for trust"}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::delivered,
                              10000);
    QCOMPARE(p.a.model->encryption().safetyNumber(), p.b.model->encryption().safetyNumber());
    QVERIFY(p.a.model->encryption().safetyNumber() != before);
    // Bo's note was not lost: it comes again when Ada is next online, and opens now.
    p.a.relay->stop();
    p.a.relay->start(relayUrlOf(p.a, p.code, QStringLiteral("a")));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().size(), 2, 10000);
    QCOMPARE(p.a.model->notes().all().last().text, std::optional<QString>("from the new key"));
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->notes().all().first().status, Note::Status::delivered,
                              10000);
}

void TestE2EEncryption::partnerThatStopsEncryptingIsTold() {
    Pair p(m_relay.url(), QStringLiteral("YES"), QStringLiteral("YES"));
    QVERIFY(p.connectBoth());
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().on(), 10000);

    restart(p.b, QStringLiteral("NO"));
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().stopped(), 10000);
    QVERIFY(!p.a.model->encryption().on());
    QCOMPARE(p.a.model->problem(), localized("problem.encryptionStopped"));
    QCOMPARE(p.a.model->toast(), localized("toast.encryptionStopped", QStringLiteral("Bo")));

    // A nudge is not kept: it does not go, and the person is told why.
    p.a.model->showToast(QString());
    const qsizetype nudges = p.b.tap->wire.size();
    p.a.model->touches().sendNudge(Haptics::Pattern::hug);
    QCOMPARE(p.a.model->toast(), localized("toast.encryptionStopped", QStringLiteral("Bo")));
    QVERIFY(!p.a.hapticsPlayed().contains(QStringLiteral("kiss")));
    p.a.model->notes().sendNote(QStringLiteral("kept back"));
    QVERIFY(p.run(Milliseconds(500)));
    QCOMPARE(p.a.model->notes().all().last().status, Note::Status::sending);
    QVERIFY(p.b.model->notes().all().isEmpty());
    for (const Msg& msg : p.b.tap->wire.mid(nudges))
        QVERIFY(msg.t != "nudge" && msg.t != "note");
    // The person allows it: the note goes out, unencrypted.
    p.a.model->encryption().setSendClearAllowed(true);
    QTRY_COMPARE_WITH_TIMEOUT(texts(p.b.model->notes().all()), QStringList{"kept back"}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::delivered,
                              10000);
    for (const Msg& msg : p.b.tap->received(QStringLiteral("note")))
        QCOMPARE(msg.text, std::optional<QString>("kept back"));
    for (const Msg& msg : std::as_const(p.b.tap->wire))
        QVERIFY(msg.t != "note" || !msg.enc);
    // Bo has Ada's state as it is now, in the clear.
    QTRY_VERIFY_WITH_TIMEOUT(!p.b.tap->received(QStringLiteral("state")).isEmpty(), 10000);
}

void TestE2EEncryption::tamperedNoteIsDroppedAndAcknowledged() {
    RecordingRelay recording(m_relay.url());
    QVERIFY(recording.listen());
    Pair p(recording.url(), QStringLiteral("YES"), QStringLiteral("YES"));
    QVERIFY(p.connectBoth());
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().on() && p.b.model->encryption().on(), 10000);
    recording.alterText = [](const QString& role, const QString& text) {
        std::optional<Msg> msg = Msg::decode(text.toUtf8());
        if (role != "a" || !msg || msg->t != "note" || !msg->enc)
            return text;
        QByteArray box = QByteArray::fromBase64(msg->enc->toLatin1());
        box[box.size() / 2] = char(box[box.size() / 2] ^ 1);
        msg->enc = QString::fromLatin1(box.toBase64());
        return QString::fromUtf8(msg->encode());
    };
    p.a.model->notes().sendNote(QStringLiteral("altered on the way"));
    // Acknowledged so that it is not sent again, but never shown.
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::delivered,
                              10000);
    QCOMPARE(p.b.model->encryption().endToEnd().refused(), 1);
    QVERIFY(p.b.model->notes().all().isEmpty());
    recording.alterText = nullptr;
    p.a.model->notes().sendNote(QStringLiteral("as written"));
    QTRY_COMPARE_WITH_TIMEOUT(texts(p.b.model->notes().all()), QStringList{"as written"}, 10000);
    QCOMPARE(p.b.model->encryption().endToEnd().refused(), 1);
}

void TestE2EEncryption::injectedKeyKeepsTheLinkSealed() {
    RecordingRelay recording(m_relay.url());
    QVERIFY(recording.listen());
    Pair p(recording.url(), QStringLiteral("YES"), QStringLiteral("YES"));
    QVERIFY(p.connectBoth());
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().on() && p.b.model->encryption().on(), 10000);
    const QString pinned = p.a.model->encryption().safetyNumber();

    // The relay offers a key of its own in Bo's name.
    const Identity relayKey = Identity::generate();
    const qsizetype from = recording.seen.size();
    QVERIFY(recording.inject(QStringLiteral("a"), helloOffering(relayKey.publicKey())));
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().partnerKeyChanged(), 10000);
    QCOMPARE(p.a.model->problem(), localized("problem.partnerKeyChanged"));
    QVERIFY(!p.a.model->encryption().on());
    // The number shown is the one the new key gives: not the one Bo reads out.
    const QByteArray ownKey = QByteArray::fromBase64(p.a.prefs.string("ownKey").value().toLatin1());
    QCOMPARE(p.a.model->encryption().newSafetyNumber(), safetyNumber(ownKey, relayKey.publicKey()));
    QVERIFY(p.a.model->encryption().newSafetyNumber() != p.b.model->encryption().safetyNumber());
    // Trusting names the number compared: any other (here the pinned one, which Bo reads out)
    // does not take the key.
    QVERIFY(!p.a.model->encryption().trustPartnerKey(p.b.model->encryption().safetyNumber()));
    QVERIFY(!p.a.model->encryption().trustPartnerKey(QString()));
    QVERIFY(p.a.model->encryption().partnerKeyChanged());
    QCOMPARE(p.a.model->encryption().safetyNumber(), pinned);

    // State and talk still go sealed under the pinned key, and Bo still reads them.
    p.a.model->settings().setSpeakerOn(false);
    QTRY_VERIFY_WITH_TIMEOUT(!p.b.model->pairing().partner().speakerOn, 10000);
    const size_t heardFrom = p.b.heard.size();
    p.a.say(testsignals::speechLike(48000));
    p.a.model->talk().pttPress();
    QVERIFY(p.run(Milliseconds(800)));
    p.a.model->talk().pttRelease();
    QVERIFY(p.run(Milliseconds(200)));
    QVERIFY(sound::firstSound(p.b.heard, heardFrom) < p.b.heard.size());
    // A note waits for the person's decision.
    p.a.model->notes().sendNote(QStringLiteral("waits for a decision"));
    QVERIFY(p.run(Milliseconds(300)));
    QCOMPARE(p.a.model->notes().all().last().status, Note::Status::sending);
    QVERIFY(p.b.model->notes().all().isEmpty());
    QCOMPARE(clearFrom(recording, QStringLiteral("a"), from), QStringList());
    QCOMPARE(p.b.model->encryption().endToEnd().refused(), 0);

    // Bo's own hello, with the pinned key, ends the warning: the note goes, sealed.
    p.b.relay->stop();
    p.b.relay->start(relayUrlOf(p.b, p.code, QStringLiteral("b")));
    QTRY_VERIFY_WITH_TIMEOUT(!p.a.model->encryption().partnerKeyChanged(), 10000);
    QVERIFY(p.a.model->encryption().on());
    QVERIFY(p.a.model->problem().isEmpty());
    QCOMPARE(p.a.model->encryption().safetyNumber(), pinned);
    QVERIFY(p.a.model->encryption().newSafetyNumber().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(texts(p.b.model->notes().all()), QStringList{"waits for a decision"},
                              10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::delivered,
                              10000);
    QCOMPARE(clearFrom(recording, QStringLiteral("a"), from), QStringList());
}

void TestE2EEncryption::unsealedMessagesAreRefusedWhileSealing() {
    RecordingRelay recording(m_relay.url());
    QVERIFY(recording.listen());
    Pair p(recording.url(), QStringLiteral("YES"), QStringLiteral("YES"));
    QVERIFY(p.connectBoth());
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().on() && p.b.model->encryption().on(), 10000);
    // A sealed exchange first, then Ada's talk as Bo opened it: clear frames the relay never saw.
    p.a.model->notes().sendNote(QStringLiteral("sealed words"));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::delivered,
                              10000);
    p.a.say(testsignals::speechLike(48000));
    p.a.model->talk().pttPress();
    QVERIFY(p.run(Milliseconds(600)));
    p.a.model->talk().pttRelease();
    QVERIFY(p.run(Milliseconds(200)));
    const QList<QByteArray> clearFrames = p.b.tap->frames;
    QVERIFY(clearFrames.size() >= 5);

    // Bo is away; the relay says in his name that he received the note it keeps for him.
    p.b.relay->stop();
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->pairing().link(), LinkState::Waiting, 10000);
    p.a.model->notes().sendNote(QStringLiteral("kept for Bo"));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::stored, 10000);
    const QString keptId = p.a.model->notes().all().last().id;
    const int refusedA = p.a.model->encryption().endToEnd().refused();
    Msg ack(MsgType::ack);
    ack.id = keptId;
    QVERIFY(recording.inject(QStringLiteral("a"), ack.encode()));
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().endToEnd().refused() > refusedA ||
                                 p.a.model->notes().all().last().status != Note::Status::stored,
                             10000);
    QCOMPARE(p.a.model->notes().all().last().status, Note::Status::stored);
    QCOMPARE(p.a.model->encryption().endToEnd().refused(), refusedA + 1);

    // Back: the real note arrives, then the relay's own note, state and frames in Ada's name.
    p.b.relay->start(relayUrlOf(p.b, p.code, QStringLiteral("b")));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::delivered,
                              10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().link(), LinkState::Connected, 10000);
    QVERIFY(p.b.model->pairing().partner().speakerOn);
    const int refusedB = p.b.model->encryption().endToEnd().refused();
    Msg note(MsgType::note);
    note.id = QStringLiteral("from-the-relay");
    note.store = true;
    note.text = QStringLiteral("forged words");
    note.ts = 1.7e9;
    Msg state(MsgType::state);
    state.mode = QStringLiteral("walkie");
    state.spk = false;
    QVERIFY(recording.inject(QStringLiteral("b"), note.encode()));
    QVERIFY(recording.inject(QStringLiteral("b"), state.encode()));
    // What is left of Ada's talk plays out first.
    QVERIFY(p.run(Milliseconds(1000)));
    const size_t heardFrom = p.b.heard.size();
    // Numbered on from Ada's last frame, as a talk that goes on.
    quint16 seq = quint16((quint8(clearFrames.last()[2]) << 8) | quint8(clearFrames.last()[3]));
    for (QByteArray frame : clearFrames) {
        ++seq;
        frame[2] = char(seq >> 8);
        frame[3] = char(seq & 0xFF);
        QVERIFY(recording.inject(QStringLiteral("b"), frame, true));
    }
    const int injected = 2 + int(clearFrames.size());
    // Until all of it is refused, or a forgery got through (a note beyond the two Bo has).
    QTRY_VERIFY_WITH_TIMEOUT(p.b.model->encryption().endToEnd().refused() == refusedB + injected ||
                                 p.b.model->notes().all().size() > 2 ||
                                 !p.b.model->pairing().partner().speakerOn,
                             10000);
    QVERIFY(p.run(Milliseconds(600)));
    QCOMPARE(texts(p.b.model->notes().all()), (QStringList{"sealed words", "kept for Bo"}));
    QVERIFY(p.b.model->pairing().partner().speakerOn);
    QCOMPARE(sound::firstSound(p.b.heard, heardFrom), p.b.heard.size());
    QCOMPARE(p.b.model->encryption().endToEnd().refused(), refusedB + injected);
    // Refused, not acknowledged: the relay's own note is nothing Ada would wait for.
    QCOMPARE(acksOf(recording, QStringLiteral("b"), note.id.value(), 0), 0);
}

void TestE2EEncryption::replayedNoteIsAcknowledgedNotShown() {
    RecordingRelay recording(m_relay.url());
    QVERIFY(recording.listen());
    Pair p(recording.url(), QStringLiteral("YES"), QStringLiteral("YES"));
    QVERIFY(p.connectBoth());
    QTRY_VERIFY_WITH_TIMEOUT(p.a.model->encryption().on() && p.b.model->encryption().on(), 10000);
    p.a.model->notes().sendNote(QStringLiteral("said once"));
    QTRY_COMPARE_WITH_TIMEOUT(p.a.model->notes().all().last().status, Note::Status::delivered,
                              10000);
    const QString id = p.a.model->notes().all().last().id;
    QByteArray sealed;
    for (const RecordingRelay::Seen& seen : std::as_const(recording.seen)) {
        const std::optional<Msg> msg = seen.binary ? std::nullopt : Msg::decode(seen.bytes);
        if (seen.role == "a" && msg && msg->t == QLatin1String("note") && msg->id == id)
            sealed = seen.bytes;
    }
    QVERIFY(Msg::decode(sealed).value().enc);

    // Newer notes push it out of what Bo's history keeps.
    for (int i = 0; i < 200; ++i)
        p.a.model->notes().sendNote(QStringLiteral("newer %1").arg(i));
    QTRY_COMPARE_WITH_TIMEOUT(p.b.model->notes().all().last().text,
                              std::optional<QString>("newer 199"), 60000);
    QVERIFY(!hasId(p.b.model->notes().all(), id));

    // The relay delivers the old note again: acknowledged again, not shown.
    for (const bool restarted : {false, true}) {
        if (restarted) {
            restart(p.b, QStringLiteral("YES"));
            QTRY_COMPARE_WITH_TIMEOUT(p.b.model->pairing().link(), LinkState::Connected, 10000);
        }
        const qsizetype from = recording.seen.size();
        QVERIFY(recording.inject(QStringLiteral("b"), sealed));
        QTRY_COMPARE_WITH_TIMEOUT(acksOf(recording, QStringLiteral("b"), id, from), 1, 10000);
        QVERIFY2(!hasId(p.b.model->notes().all(), id), restarted ? "after a restart" : "");
        QCOMPARE(p.b.model->notes().all().size(), 200);
        QCOMPARE(p.b.model->notes().all().last().text, std::optional<QString>("newer 199"));
    }
}

QTEST_GUILESS_MAIN(TestE2EEncryption)
#include "tst_e2eencryption.moc"

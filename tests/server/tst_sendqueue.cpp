// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/SendQueue.h"

#include <QtTest>

using namespace amarel;

namespace {

// Each step: 't' + size pushes text, 'b' + size pushes a frame.
struct Step {
    // A 't' step goes through pushText and counts a refusal when that returns false; any other
    // kind goes through pushBinary.
    char kind;
    int size;
};

// Renders the items front to back as a kind letter plus payload size, such as "t10 b20", for
// comparison with the expected column.
QString describe(const std::deque<SendQueue::Item>& items) {
    QStringList parts;
    for (const SendQueue::Item& item : items)
        parts.append(QStringLiteral("%1%2").arg(item.binary ? 'b' : 't').arg(item.payload.size()));
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Registers QList<Step> so it can be a QTest data column.
Q_DECLARE_METATYPE(QList<Step>)

class TestSendQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void policy_data();
    void policy();
    void keptTextsComeBackInOrder();
};

void TestSendQueue::policy_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("refusedTexts");
    QTest::addColumn<int>("droppedFrames");
    // Limits: 100 bytes in all, 40 of audio.
    QTest::newRow("within bounds, in order")
        << QList<Step>{{'t', 10}, {'b', 20}, {'t', 5}, {'b', 20}} << "t10 b20 t5 b20" << 0 << 0;
    // b20, t1 and b21 make 41 audio bytes, over the 40-byte bound, so the oldest frame, b20, goes.
    // b19 then brings audio to exactly 40.
    QTest::newRow("audio bound drops oldest frames")
        << QList<Step>{{'b', 20}, {'t', 1}, {'b', 21}, {'b', 19}} << "t1 b21 b19" << 0 << 1;
    // The lone b41 exceeds the audio bound but stays once b10 is dropped; policy() allows only
    // this one case.
    QTest::newRow("frame larger than the audio bound goes alone")
        << QList<Step>{{'b', 10}, {'b', 41}} << "b41" << 0 << 1;
    QTest::newRow("frame larger than the audio bound behind another")
        << QList<Step>{{'b', 41}, {'b', 10}} << "b10" << 0 << 1;
    // t70 plus b41 would make 111 bytes, over the total of 100, so the new frame is dropped and
    // counted.
    QTest::newRow("frame larger than the whole room left")
        << QList<Step>{{'t', 70}, {'b', 41}} << "t70" << 0 << 1;
    // t40 would bring the total to 120; dropping b30 leaves 90, so the text is kept.
    QTest::newRow("text makes room by dropping frames")
        << QList<Step>{{'b', 30}, {'t', 50}, {'t', 40}} << "t50 t40" << 0 << 1;
    // t45 would make 135, and dropping b30 still leaves 105, so the text is refused, yet the frame
    // stays dropped.
    QTest::newRow("text that cannot fit is refused, frames gone")
        << QList<Step>{{'t', 60}, {'b', 30}, {'t', 45}} << "t60" << 1 << 1;
    // A frame never displaces text: t90 stays and b20 is dropped.
    QTest::newRow("frame cannot push text out")
        << QList<Step>{{'t', 90}, {'b', 20}} << "t90" << 0 << 1;
    // Both bounds are inclusive.
    QTest::newRow("exactly full") << QList<Step>{{'t', 60}, {'b', 40}} << "t60 b40" << 0 << 0;
}

void TestSendQueue::policy() {
    QFETCH(QList<Step>, steps);
    QFETCH(QString, left);
    QFETCH(int, refusedTexts);
    QFETCH(int, droppedFrames);
    SendQueue queue(SendQueue::Limits{100, 40});
    int refused = 0;
    for (const Step& step : steps) {
        if (step.kind == 't') {
            if (!queue.pushText(QByteArray(step.size, 't')))
                ++refused;
        } else {
            queue.pushBinary(QByteArray(step.size, 'b'));
        }
        QVERIFY(queue.bytes() <= 100);
        // The audio bound may be exceeded only while a single frame is queued.
        QVERIFY(queue.audioBytes() <= 40 || queue.audioFrames() == 1);
    }
    QCOMPARE(refused, refusedTexts);
    QCOMPARE(queue.droppedFrames(), quint64(droppedFrames));
    // takeAll drains the queue, so the byte count goes back to zero.
    QCOMPARE(describe(queue.takeAll()), left);
    QCOMPARE(queue.bytes(), 0);
    QVERIFY(queue.isEmpty());
}

void TestSendQueue::keptTextsComeBackInOrder() {
    SendQueue queue(SendQueue::Limits{1000, 100});
    // The optional second argument becomes the item's storeId; a text pushed without one comes
    // back with an empty storeId.
    QVERIFY(queue.pushText("a", QStringLiteral("A")));
    queue.pushBinary("frame");
    QVERIFY(queue.pushText("b"));
    QVERIFY(queue.pushText("c", QStringLiteral("C")));
    const std::optional<SendQueue::Item> first = queue.takeFront();
    QVERIFY(first);
    QCOMPARE(first->storeId, QStringLiteral("A"));
    // takeFront yields frames as well as texts, in push order.
    QCOMPARE(queue.takeFront()->payload, QByteArray("frame"));
    std::deque<SendQueue::Item> rest = queue.takeAll();
    QCOMPARE(rest.size(), size_t(2));
    QCOMPARE(rest[0].storeId, QString());
    QCOMPARE(rest[1].storeId, QStringLiteral("C"));
}

QTEST_APPLESS_MAIN(TestSendQueue)
#include "tst_sendqueue.moc"

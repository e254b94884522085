// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/RoomSecret.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace amarel;

class TestRoomSecret : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tagIsKeyed_data();
    void tagIsKeyed();
};

void TestRoomSecret::tagIsKeyed_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("latin") << QStringLiteral("ABCD2345");
    QTest::newRow("han") << QStringLiteral("中文字符1234");
}

void TestRoomSecret::tagIsKeyed() {
    QFETCH(QString, code);
    const QString tag = roomTag(code);
    QCOMPARE(roomTag(code), tag); // stable while the relay runs
    QVERIFY(tag.size() >= 8);
    QVERIFY(!tag.contains(code));
    // Not the plain digest, which anyone can compute for every likely code.
    const QString plain = QString::fromLatin1(
        QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex());
    QVERIFY(!plain.startsWith(tag.left(8)));
    QVERIFY(roomTag(code + QLatin1Char('X')) != tag);
}

QTEST_APPLESS_MAIN(TestRoomSecret)
#include "tst_roomsecret.moc"

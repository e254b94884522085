// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The notes as the screens' list: each change of the model's notes is the smallest list change.
#include "ModelFixture.h"
#include "core/NoteListModel.h"
#include "protocol/Msg.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace amarel;

namespace {

// Decodes the JSON with Msg::decode and hands the message to the model as if the relay had sent
// it. If decoding fails, QVERIFY records the failure and returns from this helper, so nothing is
// relayed.
void receive(AppModel& model, const QByteArray& json) {
    const auto msg = Msg::decode(json);
    QVERIFY(msg);
    model.relayReceived(*msg);
}

} // namespace

class TestNoteList : public QObject {
    Q_OBJECT
private slots:
    void followsTheNotes() {
        ModelFixture f;
        AppModel& m = f.make();
        m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
        NoteListModel& list = *m.notes().list();
        // The tester checks the list's indexes and change signals for consistency after every
        // change that follows, and reports any breach as a QtTest failure.
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);

        // Two sends must give two separate row insertions, not a reset. The later note is row 1:
        // own, with its text, and still sending.
        m.notes().sendNote(QStringLiteral("first"));
        m.notes().sendNote(QStringLiteral("second"));
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(list.rowCount(), 2);
        const QModelIndex second = list.index(1);
        QCOMPARE(second.data(NoteListModel::TextRole).toString(), QStringLiteral("second"));
        QCOMPARE(second.data(NoteListModel::StatusRole).toString(), QStringLiteral("sending"));
        QCOMPARE(second.data(NoteListModel::FromMeRole).toBool(), true);

        // A status change is one changed row.
        const QString id = second.data(NoteListModel::IdRole).toString();
        // The stored reply names the second note's id. It must give exactly one dataChanged whose
        // first and last index are both row 1, and no further insertion.
        receive(m, R"({"t":"stored","id":")" + id.toUtf8() + R"("})");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
        QCOMPARE(second.data(NoteListModel::StatusRole).toString(), QStringLiteral("stored"));
        QCOMPARE(inserted.count(), 2);

        // A received note is a new last row.
        receive(m, R"({"t":"note","id":"n-1","text":"hi there","ts":1767225600})");
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(list.index(2).data(NoteListModel::FromMeRole).toBool(), false);
        QCOMPARE(list.index(2).data(NoteListModel::TextRole).toString(),
                 QStringLiteral("hi there"));
        QCOMPARE(reset.count(), 0);

        // Unpairing empties the list; the spies do not check how the rows leave.
        m.pairing().unpair();
        QCOMPARE(list.rowCount(), 0);
    }

    // The history keeps the newest 200: the oldest row goes as the new one comes.
    void dropsTheOldest() {
        ModelFixture f;
        AppModel& m = f.make();
        m.pairing().pair(QStringLiteral("ABCD2345"), QStringLiteral("a"));
        // The first 200 notes are sent before the tester and spies exist, so only the 201st send
        // is observed. It gives one removal and no reset, and row 0 then holds the note sent as
        // "1" because "0" was the one removed.
        for (int i = 0; i < 200; ++i)
            m.notes().sendNote(QString::number(i));
        NoteListModel& list = *m.notes().list();
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        m.notes().sendNote(QStringLiteral("newest"));
        QCOMPARE(list.rowCount(), 200);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(list.index(0).data(NoteListModel::TextRole).toString(), QStringLiteral("1"));
        QCOMPARE(list.index(199).data(NoteListModel::TextRole).toString(),
                 QStringLiteral("newest"));
    }
};

QTEST_GUILESS_MAIN(TestNoteList)
#include "tst_notelist.moc"

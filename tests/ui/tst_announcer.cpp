// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window announces to assistive technology: the partner starting and stopping to
// talk and a note arriving, each once, and nothing for what was there before.
#include "../core/ConnectedModel.h"
#include "core/Localized.h"
#include "ui/present/Announcer.h"

#include <QSignalSpy>
#include <QTest>

using namespace amarel;

class TestAnnouncer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("TZ", "UTC");
        installTranslations();
    }

    void announces() {
        ConnectedModel c;
        QVERIFY(c.startWithPartner());
        AppModel& m = c.model();
        c.send(R"({"t":"hello","name":"Bo"})");
        c.send(R"({"t":"note","id":"old","text":"before","ts":1767225600})");
        QVERIFY(c.delivered());

        Announcer announcer;
        QStringList texts;
        connect(&announcer, &Announcer::textChanged, &announcer, [&] {
            if (!announcer.text().isEmpty())
                texts << announcer.text();
        });
        announcer.setModel(&m);
        QSignalSpy changes(&announcer, &Announcer::textChanged);

        c.send(R"({"t":"state","mic":true,"mode":"walkie"})");
        QTRY_COMPARE(texts, QStringList{u"Bo is talking"_qs}); // the old note is no news
        c.send(R"({"t":"state","mic":true,"mode":"walkie"})");
        c.send(R"({"t":"state","mic":false,"mode":"walkie"})");
        QTRY_COMPARE(texts.size(), 2); // still talking in between: said once
        QCOMPARE(texts.last(), u"Bo stopped talking"_qs);

        c.send(R"({"t":"note","id":"n1","text":"hi there","ts":1767225600})");
        QTRY_COMPARE(texts.size(), 3);
        QCOMPARE(texts.last(), u"New note: Bo, 00:00: hi there"_qs);
        // An own note is not announced.
        m.notes().sendNote(QStringLiteral("mine"));
        c.send(R"({"t":"state","mic":true,"mode":"walkie"})");
        QTRY_COMPARE(texts.size(), 4);
        QCOMPARE(texts.last(), u"Bo is talking"_qs);
        // Each announcement after the first clears the one before: the same words said again
        // still change the text twice.
        QCOMPARE(changes.count(), 1 + 2 * 3);
    }
};

QTEST_GUILESS_MAIN(TestAnnouncer)
#include "tst_announcer.moc"

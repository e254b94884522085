// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/LivePresentation.h"
#include "widget/WidgetTranslations.h"

#include <QTest>

using namespace amarel;
using namespace amarel::live;

namespace {

// speakerOn and myMicMode are fixed so only the four presence flags vary between rows.
State state(bool online, bool partnerTalking, bool meTalking, bool together) {
    State s;
    s.partnerOnline = online;
    s.partnerTalking = partnerTalking;
    s.meTalking = meTalking;
    s.together = together;
    s.speakerOn = true;
    s.myMicMode = QStringLiteral("standard");
    return s;
}

} // namespace

namespace amarel::live {
// Lets QCOMPARE print a Mark as symbol/tone number on failure; QTest finds it by
// argument-dependent lookup in the Mark's namespace.
char* toString(const Mark& mark) {
    return QTest::toString(QStringLiteral("%1/%2").arg(mark.symbol).arg(int(mark.tone)));
}
} // namespace amarel::live

class TestLivePresentation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installWidgetTranslations(); }

    void statusAndCompactViews_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("violetStatus");
        QTest::addColumn<Mark>("leading");
        QTest::addColumn<Mark>("trailing");

        const Mark heart{QStringLiteral("heart.fill"), Tone::Accent};
        const Mark wave{QStringLiteral("waveform"), Tone::Violet};
        const Mark mic{QStringLiteral("mic.fill"), Tone::Accent};
        const Mark moon{QStringLiteral("moon.stars.fill"), Tone::Accent2};
        // Dots carry no symbol, only a tone.
        const Mark okDot{QString(), Tone::Ok};
        const Mark mutedDot{QString(), Tone::Muted};
        QTest::newRow("offline") << state(false, false, false, false) << "live.offline"
                                 << "Offline" << false << heart << mutedDot;
        QTest::newRow("walkie") << state(true, false, false, false) << "live.walkie"
                                << "Online" << false << heart << okDot;
        QTest::newRow("together") << state(true, false, false, true) << "live.together"
                                  << "Together" << false << heart << moon;
        // Together leaves the status offline and only changes the trailing mark.
        QTest::newRow("offline whatever together says")
            << state(false, false, false, true) << "live.offline"
            << "Offline" << false << heart << moon;
        QTest::newRow("partner talking") << state(true, true, false, false) << "live.partnerTalking"
                                         << "Talking to you" << true << wave << okDot;
        QTest::newRow("me talking") << state(true, false, true, true) << "live.meTalking"
                                    << "You are talking" << false << heart << mic;
        // Both talking: the partner wins the status and leading mark, my talking still takes the
        // trailing mark.
        QTest::newRow("both talking") << state(true, true, true, false) << "live.partnerTalking"
                                      << "Talking to you" << true << wave << mic;
        QTest::newRow("me talking while partner away")
            << state(false, false, true, false) << "live.meTalking"
            << "You are talking" << false << heart << mic;
    }

    void statusAndCompactViews() {
        QFETCH(State, state);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, violetStatus);
        QFETCH(Mark, leading);
        QFETCH(Mark, trailing);
        QCOMPARE(QString::fromLatin1(statusLineKey(state)), key);
        QCOMPARE(statusLine(state), text);
        // The status tone is Violet only while the partner talks, Muted in every other row.
        QCOMPARE(statusTone(state), violetStatus ? Tone::Violet : Tone::Muted);
        QCOMPARE(compactLeading(state), leading);
        // The minimal view shows the same mark as the compact leading view in every row.
        QCOMPARE(minimal(state), leading);
        QCOMPARE(compactTrailing(state), trailing);
    }

    void battery_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        // -1 means no level was reported and gives no text, while 0 is a real level and shows
        // "0%".
        QTest::newRow("not reported") << -1 << QString();
        QTest::newRow("empty") << 0 << "0%";
        QTest::newRow("partly") << 57 << "57%";
        QTest::newRow("full") << 100 << "100%";
    }

    void battery() {
        QFETCH(int, level);
        QFETCH(QString, text);
        State s;
        s.partnerBattery = level;
        QCOMPARE(batteryText(s), text);
    }

    // Mode names map to a label and symbol: wideSpectrum to Wide with waveform, voiceIsolation to
    // Voice with person.wave.2.fill, standard to Standard with mic.fill, anything else to an em
    // dash with mic.fill.
    void micModes_data() {
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("partners");
        QTest::addColumn<MicLabel>("myLabel");
        QTest::addColumn<MicLabel>("partnerLabel");
        QTest::addColumn<QString>("body");

        QTest::newRow("both reported")
            << "wideSpectrum"
            << "voiceIsolation" << MicLabel{"You: Wide", "waveform"}
            << MicLabel{"Sam: Voice", "person.wave.2.fill"} << "Online\nYou: Wide · Sam: Voice";
        // An unreported partner mode yields an empty label, and the body drops the partner half of
        // the mic line.
        QTest::newRow("partner not reported") << "voiceIsolation"
                                              << "" << MicLabel{"You: Voice", "person.wave.2.fill"}
                                              << MicLabel{} << "Online\nYou: Voice";
        QTest::newRow("unknown values")
            << "loud"
            << "x" << MicLabel{"You: \u2014", "mic.fill"} << MicLabel{"Sam: \u2014", "mic.fill"}
            << "Online\nYou: \u2014 · Sam: \u2014";
        QTest::newRow("standard") << "standard"
                                  << "standard" << MicLabel{"You: Standard", "mic.fill"}
                                  << MicLabel{"Sam: Standard", "mic.fill"}
                                  << "Online\nYou: Standard · Sam: Standard";
    }

    void micModes() {
        QFETCH(QString, mine);
        QFETCH(QString, partners);
        QFETCH(MicLabel, myLabel);
        QFETCH(MicLabel, partnerLabel);
        QFETCH(QString, body);
        State s = state(true, false, false, false);
        s.myMicMode = mine;
        s.partnerMicMode = partners;
        QCOMPARE(myMicLabel(s), myLabel);
        // The partner label is prefixed with the name passed in, not a fixed word.
        QCOMPARE(partnerMicLabel(s, QStringLiteral("Sam")), partnerLabel);
        QCOMPARE(notificationBody(s, QStringLiteral("Sam")), body);
    }

    // The avatar letter is the first user-perceived character in upper case.
    void avatar_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("lower case") << "sam"
                                    << "S";
        // The combining accent stays with its base letter instead of being split off.
        QTest::newRow("accent as two code points") << "e\u0301lise"
                                                   << "E\u0301";
        // The emoji is a surrogate pair and is returned whole.
        QTest::newRow("emoji") << "\U0001F98A fox"
                               << "\U0001F98A";
    }

    void avatar() {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(avatarLetter(name), letter);
    }

    void speakerButton_data() {
        QTest::addColumn<bool>("speakerOn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("speaker on: mute") << true << "live.mute"
                                          << "speaker.slash.fill";
        QTest::newRow("speaker off: unmute") << false << "live.unmute"
                                             << "speaker.wave.2.fill";
    }

    void speakerButton() {
        QFETCH(bool, speakerOn);
        QFETCH(QString, key);
        QFETCH(QString, symbol);
        State s;
        s.speakerOn = speakerOn;
        // The button shows what pressing it does: Mute while the speaker is on, Unmute while it is
        // off.
        const Action action = speakerAction(s);
        QCOMPARE(QString::fromLatin1(action.key), key);
        QCOMPARE(action.symbol, symbol);
        // Both speaker variants are tinted Violet.
        QCOMPARE(action.tint, Tone::Violet);
        QCOMPARE(QString::fromLatin1(heartbeatAction().key), "live.heartbeat");
    }

    // qtTrId returns the id itself when no translation is found, so a key equal to its text has no
    // entry.
    void everyKeyHasItsText() {
        for (const char* key :
             {"live.partnerTalking", "live.meTalking", "live.together", "live.walkie",
              "live.offline", "live.heartbeat", "live.mute", "live.unmute", "common.you",
              "widget.open", "widget.hide", "widget.pin", "widget.quit", "widget.notRunning",
              "widget.notRunning.body", "widget.notStarted"})
            QVERIFY2(qtTrId(key) != QLatin1String(key), key);
    }
};

// Lets State, Mark and MicLabel travel in QTest data columns and QFETCH.
Q_DECLARE_METATYPE(amarel::live::State)
Q_DECLARE_METATYPE(amarel::live::Mark)
Q_DECLARE_METATYPE(amarel::live::MicLabel)

QTEST_GUILESS_MAIN(TestLivePresentation)
#include "tst_livepresentation.moc"

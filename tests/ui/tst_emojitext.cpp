// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Emoji in what people write are set in the colour font; everything else stays text.
#include "ui/present/EmojiText.h"

#include <QTest>
#include <QTextDocument>

using namespace amarel;

namespace {

// Every expected result is wrapped in one pre-wrap span, which keeps runs of spaces, as
// showsWhatWasWritten checks.
QString wrapped(const QString& inner) {
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + inner +
           QStringLiteral("</span>");
}

// One span per run of consecutive emoji: neighbours share a span rather than getting one each.
QString emoji(const QString& run) {
    return QStringLiteral("<span style=\"font-family:'Noto Color Emoji'\">") + run +
           QStringLiteral("</span>");
}

} // namespace

class TestEmojiText : public QObject {
    Q_OBJECT
private slots:
    // The rows cover HTML escaping, newlines as <br>, and which sequences count as one emoji. A
    // heart needs its variation selector to become a picture, while the "picture by default" row
    // needs none. Skin tones, joined families, flag pairs and keycaps each stay whole in one span.
    void markup_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "see you at 8" << wrapped("see you at 8");
        QTest::newRow("markup is text")
            << "<b>a & b</b> \"q\"" << wrapped("&lt;b&gt;a &amp; b&lt;/b&gt; &quot;q&quot;");
        QTest::newRow("line breaks") << "a\nb" << wrapped("a<br>b");
        QTest::newRow("face") << "hi \U0001F600!" << wrapped("hi " + emoji("\U0001F600") + "!");
        QTest::newRow("neighbours in one run")
            << "\U0001F600\U0001F602" << wrapped(emoji("\U0001F600\U0001F602"));
        QTest::newRow("heart with selector") << "\u2764\uFE0F" << wrapped(emoji("\u2764\uFE0F"));
        QTest::newRow("heart as text") << "I \u2764 it" << wrapped("I \u2764 it");
        QTest::newRow("picture by default") << "\u26A1" << wrapped(emoji("\u26A1"));
        QTest::newRow("skin tone")
            << "\U0001F44D\U0001F3FD ok" << wrapped(emoji("\U0001F44D\U0001F3FD") + " ok");
        QTest::newRow("family joined")
            << "\U0001F469\u200D\U0001F469\u200D\U0001F467"
            << wrapped(emoji("\U0001F469\u200D\U0001F469\u200D\U0001F467"));
        QTest::newRow("flag") << "\U0001F1EB\U0001F1F7" << wrapped(emoji("\U0001F1EB\U0001F1F7"));
        QTest::newRow("keycap") << "1\uFE0F\u20E3 and 1"
                                << wrapped(emoji("1\uFE0F\u20E3") + " and 1");
        QTest::newRow("keycap without selector") << "#\u20E3" << wrapped(emoji("#\u20E3"));
        // A joiner with nothing after it is not part of the emoji and stays outside the span.
        QTest::newRow("trailing joiner")
            << "\U0001F600\u200D" << wrapped(emoji("\U0001F600") + "\u200D");
        // A lone high surrogate is invalid text and comes out as U+FFFD, the replacement
        // character.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + "x" << wrapped("\uFFFDx");
        // Empty text still yields the empty wrapper span.
        QTest::newRow("empty") << "" << wrapped("");
    }
    void markup() {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(emojiRichText(text), html);
    }

    // What the rich text shows (and what a copy takes) is what was written, spaces included.
    void showsWhatWasWritten_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("spaces") << "a  b   c";
        QTest::newRow("mixed") << "<i>x</i> \U0001F600 & \u2764\uFE0F";
    }
    // A round trip through QTextDocument: parsing the markup and taking the plain text back must
    // give the input exactly, so the escapes, <br> tags and emoji spans leave no trace.
    void showsWhatWasWritten() {
        QFETCH(QString, text);
        QTextDocument document;
        document.setHtml(emojiRichText(text));
        QCOMPARE(document.toPlainText(), text);
    }
};

QTEST_GUILESS_MAIN(TestEmojiText)
#include "tst_emojitext.moc"

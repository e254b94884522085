// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

#include "shared/theme/Symbols.h"

// Every symbol the screens name must exist in the table and be drawable by the installed icon font.
class SymbolsTest : public QObject {
    Q_OBJECT

private:
    // Checks the symbol table against the icon font and the screens. initTestCase loads the font
    // at Symbols::kFontPath into m_font, and every glyph check reads it. Each name in
    // Symbols::names() must map to exactly one character that the font draws. Each dotted
    // lower-case literal in the QML under shared/theme and ui/screens, and each name computed at
    // run time, must have an entry in the table. An unknown name or an empty one gives an empty
    // string.
    QRawFont m_font;

    // Dotted lower-case literals in the QML sources, localization keys left out.
    static QStringList symbolNamesInQml() {
        // qsTrId calls are removed first, so that dotted localization keys are not mistaken for
        // symbol names.
        static const QRegularExpression translated(
            QStringLiteral("qsTrId\\(\\s*\"[^\"]*\"\\s*\\)"));
        // At least two lower-case segments joined by dots, such as "heart.fill".
        static const QRegularExpression literal(QStringLiteral("\"([a-z0-9]+(?:\\.[a-z0-9]+)+)\""));
        QStringList found;
        for (const char* folder : {"shared/theme", "ui/screens"}) {
            QDirIterator it(QStringLiteral(AMAREL_SOURCE_DIR "/") + QLatin1String(folder),
                            {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                QString text = QString::fromUtf8(file.readAll());
                text.remove(translated);
                for (const auto& match : literal.globalMatch(text))
                    found.append(match.captured(1));
            }
        }
        found.removeDuplicates();
        return found;
    }

private slots:
    void initTestCase() {
        m_font.loadFromFile(QString::fromLatin1(Symbols::kFontPath), 24,
                            QFont::PreferDefaultHinting);
        // If the font fails to load, the whole test stops here, before any glyph check runs.
        QVERIFY2(m_font.isValid(), Symbols::kFontPath);
    }

    void everyTableNameHasAGlyphInTheFont_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : Symbols::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyTableNameHasAGlyphInTheFont() {
        QFETCH(QString, name);
        const QString glyph = Symbols::glyph(name);
        // Exactly one UTF-16 unit, so a symbol outside the Basic Multilingual Plane would fail
        // this check.
        QCOMPARE(glyph.size(), 1);
        QVERIFY(m_font.supportsCharacter(glyph.at(0)));
        // Glyph index 0 is the font's missing-glyph slot, so a non-zero index means the font has a
        // real glyph for this symbol.
        QVERIFY(m_font.glyphIndexesForString(glyph).value(0) != 0);
    }

    void everyNameTheScreensUseIsInTheTable_data() {
        QTest::addColumn<QString>("name");
        // Names the presentation layer hands to the screens at run time.
        const QStringList computed{"sun.max.fill",      "moon.fill",         "bolt.fill",
                                   "battery.0percent",  "battery.25percent", "battery.50percent",
                                   "battery.75percent", "battery.100percent"};
        const QStringList inQml = symbolNamesInQml();
        // If the scan found nothing, every row below would vanish and the test would pass empty;
        // this known name guards against that.
        QVERIFY(inQml.contains(QStringLiteral("heart.fill")));
        for (const QString& name : computed + inQml)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyNameTheScreensUseIsInTheTable() {
        QFETCH(QString, name);
        QVERIFY2(!Symbols::glyph(name).isEmpty(), qPrintable(name));
    }

    void unknownNameHasNoGlyph() {
        // An unknown name and an empty name both give an empty string, not a placeholder glyph.
        QCOMPARE(Symbols::glyph(QStringLiteral("gearshape")), QString());
        QCOMPARE(Symbols::glyph(QString()), QString());
    }
};

QTEST_MAIN(SymbolsTest)
#include "tst_symbols.moc"

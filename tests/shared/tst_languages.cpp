// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Every language complete for the program and the widget, and the choice of language.
#include "shared/Languages.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

using namespace amarel;

namespace {

// Checks the translations. Every message id used in the sources must be in the English .ts file
// with text. Each language's file must have a finished text for every English id, with the same
// placeholders and the right number of plural forms. Other tests check that chooseLanguage picks
// from a list of UI languages, that installLanguage loads the program and widget texts and sets
// the layout direction, and that Arabic plural forms are chosen by count. readTs parses Qt
// Linguist XML into Message records keyed by id, idsInSources scans the source folders for id
// calls, and placeholders collects the %1 to %9 and %n markers.
struct Message {
    QString source;
    QStringList forms; // one text, or one per plural form
    // True when the message is marked numerus="yes", which makes forms hold one text per plural
    // form.
    bool numerus = false;
    // False when the translation element carries any type attribute.
    bool finished = true;
};

// The messages of a .ts file by id; an empty table when it cannot be read.
QHash<QString, Message> readTs(const QString& path, QString* language) {
    QHash<QString, Message> messages;
    QFile file(path);
    // An unreadable file gives an empty table, which complete() reports as a failure.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString id;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("message")) {
            id = xml.attributes().value(QLatin1String("id")).toString();
            // Reset for each message so that forms or flags from the previous one do not carry
            // over.
            message = Message{};
            message.numerus =
                xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const auto type = xml.attributes().value(QLatin1String("type"));
            message.finished = type.isEmpty();
            if (message.numerus) {
                // Each numerusform child is read in order, until the translation element closes.
                while (xml.readNextStartElement())
                    message.forms.append(xml.readElementText());
            } else {
                message.forms = {xml.readElementText()};
            }
            // A message is stored when its translation has been read; a later duplicate id
            // overwrites an earlier one.
            messages.insert(id, message);
        }
    }
    // Any XML error drops every message, so a malformed file reads as empty rather than partial.
    if (xml.hasError())
        messages.clear();
    return messages;
}

// The ids the sources under `folders` ask for.
QSet<QString> idsInSources(const QStringList& folders) {
    static const QRegularExpression call(
        QStringLiteral(R"((?:qtTrId|qsTrId|QT_TRID_NOOP|QT_TRID_N_NOOP)\(\s*"([^"]+)\")"));
    QSet<QString> ids;
    for (const QString& folder : folders) {
        QDirIterator it(QStringLiteral(AMAREL_SOURCE_DIR "/") + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = call.globalMatch(text); match.hasNext();)
                ids.insert(match.next().captured(1));
        }
    }
    return ids;
}

QSet<QString> placeholders(const QString& text) {
    // Single-digit markers only, so %10 would be read as %1.
    static const QRegularExpression marker(QStringLiteral("%[1-9n]"));
    QSet<QString> found;
    for (auto match = marker.globalMatch(text); match.hasNext();)
        found.insert(match.next().captured());
    return found;
}

// The number of plural forms Qt's numerus rules give each language.
int pluralForms(const QString& language) {
    // Arabic needs 6 forms and every other language 2, so a language with another count would need
    // its own case here.
    return language == QLatin1String("ar") ? 6 : 2;
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

private slots:
    void complete_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("language");
        const QString program = QStringLiteral("core/translations/amarel_");
        const QString widget = QStringLiteral("widget/translations/amarel-widget_");
        const QStringList programFolders{QStringLiteral("core"), QStringLiteral("device"),
                                         QStringLiteral("shared"), QStringLiteral("ui")};
        const QStringList widgetFolders{QStringLiteral("widget")};
        // AMAREL_LANGUAGES is a comma-separated list, and each language gives one row for the
        // program and one for the widget.
        for (const QString& language : QStringLiteral(AMAREL_LANGUAGES).split(QLatin1Char(','))) {
            QTest::addRow("program %s", qPrintable(language))
                << program << programFolders << language;
            QTest::addRow("widget %s", qPrintable(language)) << widget << widgetFolders << language;
        }
    }

    // Each id the sources use has a finished text in each language, with the source's
    // placeholders and every plural form.
    void complete() {
        QFETCH(QString, base);
        QFETCH(QStringList, folders);
        QFETCH(QString, language);
        const QString root = QStringLiteral(AMAREL_SOURCE_DIR "/");
        QString englishLanguage;
        // The English file is the reference for the set of ids and for each message's
        // placeholders.
        const auto english = readTs(root + base + QStringLiteral("en.ts"), &englishLanguage);
        QVERIFY(!english.isEmpty());
        QString fileLanguage;
        const auto texts = readTs(root + base + language + QStringLiteral(".ts"), &fileLanguage);
        QVERIFY2(!texts.isEmpty(), "no messages");
        // The file's declared language must match the code in its name.
        QCOMPARE(fileLanguage, language);

        QStringList faults;
        // Every id the code uses must already be in the English file.
        for (const QString& id : idsInSources(folders))
            if (!english.contains(id))
                faults << id + QStringLiteral(": not in the English file (run lupdate)");
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const QString& id = it.key();
            if (it->source.isEmpty())
                faults << id + QStringLiteral(": no English text");
            // For English, only the source text is checked; the translation checks below are
            // skipped.
            if (language == QLatin1String("en"))
                continue;
            const auto text = texts.constFind(id);
            if (text == texts.cend()) {
                faults << id + QStringLiteral(": missing");
                continue;
            }
            // For example, a numerus message in ar must have 6 forms, while a non-numerus message
            // always has 1.
            const int forms = text->numerus ? pluralForms(language) : 1;
            // An empty form counts as missing.
            if (text->forms.size() != forms || text->forms.contains(QString())) {
                faults << id + QStringLiteral(": no text (or a plural form missing)");
                continue;
            }
            if (!text->finished)
                faults << id + QStringLiteral(": unfinished");
            QSet<QString> used;
            for (const QString& form : text->forms)
                used |= placeholders(form);
            // A plural form may spell its number out ("two days"), so %n need not be in all.
            if (used != placeholders(it->source))
                faults << id + QStringLiteral(": placeholders differ from the English text");
        }
        // Ids that are in the language file but not in the English file are reported as stale.
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            if (!english.contains(it.key()))
                faults << it.key() + QStringLiteral(": not in the English file");
        // The faults are sorted so that the failure text is stable from run to run.
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void choose_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("German") << QStringList{"de-DE", "de"} << "de";
        // A regional variant with no file of its own falls back to its base language.
        QTest::newRow("Austrian German") << QStringList{"de-AT"} << "de";
        QTest::newRow("Brazil") << QStringList{"pt-BR", "pt"} << "pt_BR";
        // pt-PT is expected to get pt_BR, because pt_BR is the only Portuguese available.
        QTest::newRow("Portugal reads Brazilian") << QStringList{"pt-PT", "pt"} << "pt_BR";
        QTest::newRow("Arabic of Egypt") << QStringList{"ar-EG", "ar"} << "ar";
        QTest::newRow("Canadian French") << QStringList{"fr-CA"} << "fr";
        // The first listed language that has a file wins: it-IT has none, so es-ES gives es.
        QTest::newRow("second choice") << QStringList{"it-IT", "es-ES"} << "es";
        QTest::newRow("no file: English") << QStringList{"it-IT", "it"} << "en";
        // The C locale matches nothing and so gives English.
        QTest::newRow("C locale") << QStringList{"C"} << "en";
        QTest::newRow("nothing") << QStringList{} << "en";
    }

    void choose() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, chosen);
        // The available list is fixed here, so the choice does not depend on which files are
        // shipped.
        const QStringList available{"en", "de", "fr", "es", "pt_BR", "ar"};
        QCOMPARE(chooseLanguage(uiLanguages, available), chosen);
    }

    // The locale's texts are what the program and the widget show, Arabic laid out right to left.
    void install_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("widgetOpen");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("de_DE") << "de_DE"
                               << "de"
                               << "Einstellungen"
                               << "Amarel öffnen" << false;
        QTest::newRow("ar_EG") << "ar_EG"
                               << "ar"
                               << "الإعدادات"
                               << "افتح Amarel" << true;
        QTest::newRow("en_US") << "en_US"
                               << "en"
                               << "Settings"
                               << "Open Amarel" << false;
        // Italian has no file, so both catalogs fall back to English.
        QTest::newRow("it_IT") << "it_IT"
                               << "en"
                               << "Settings"
                               << "Open Amarel" << false;
    }

    void install() {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, widgetOpen);
        QFETCH(bool, rightToLeft);
        // setDefault makes the QLocale() passed on the next two lines equal to this row's locale.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(installLanguage(QStringLiteral("amarel"), QLocale()), language);
        QCOMPARE(installLanguage(QStringLiteral("amarel-widget"), QLocale()), language);
        // Both ids must resolve after both installs, so the program and widget catalogs are in
        // force together.
        QCOMPARE(qtTrId("settings.title"), title);
        QCOMPARE(qtTrId("widget.open"), widgetOpen);
        // The application's layout direction must follow the installed language.
        QCOMPARE(QGuiApplication::layoutDirection(),
                 rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    }

    void plurals_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("de 1") << "de_DE" << 1 << "einem Tag";
        QTest::newRow("de 3") << "de_DE" << 3 << "3 Tagen";
        // A form that opens with the number starts with a right-to-left mark.
        QTest::newRow("ar 1") << "ar_EG" << 1 << "يوم واحد";
        QTest::newRow("ar 2") << "ar_EG" << 2 << "يومين";
        QTest::newRow("ar 5") << "ar_EG" << 5 << QStringLiteral("\u200F5 أيام");
        // With the usual Arabic rules, 5 and 103 (103 mod 100 = 3) share a form, 11 takes another,
        // and 100 yet another, so each count tests a different rule.
        QTest::newRow("ar 11") << "ar_EG" << 11 << QStringLiteral("\u200F11 يومًا");
        QTest::newRow("ar 100") << "ar_EG" << 100 << QStringLiteral("\u200F100 يوم");
        QTest::newRow("ar 103") << "ar_EG" << 103 << QStringLiteral("\u200F103 أيام");
    }

    void plurals() {
        QFETCH(QString, locale);
        QFETCH(int, count);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        installLanguage(QStringLiteral("amarel"), QLocale());
        // With a count, qtTrId picks the plural form for that number and puts the number in place
        // of %n.
        QCOMPARE(qtTrId("expiry.days", count), text);
    }

    void cleanupTestCase() {
        // The C locale and its catalog are restored, so the language state does not leak out of
        // this test program.
        QLocale::setDefault(QLocale::c());
        installLanguage(QStringLiteral("amarel"), QLocale());
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"

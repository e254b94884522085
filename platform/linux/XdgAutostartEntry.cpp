// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/XdgAutostartEntry.h"

#include "platform/IntentBridge.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace amarel {
namespace {

// Quoting of the Exec key: reserved characters need double quotes, inside which `"`, `` ` ``,
// `$` and `\` take a backslash; the value itself then doubles every backslash.
QString quotedArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`=%");
    // An empty argument is not plain, so it is written as `""` and still counts as a word.
    bool plain = !argument.isEmpty();
    for (QChar c : argument)
        plain = plain && !reserved.contains(c);
    if (plain)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        // Inside the double quotes, these four characters take a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    // The whole value then doubles every backslash, including those just added. The argument `a
    // b\c` becomes `"a b\\c"` and then `"a b\\\\c"`.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // A literal percent sign is written twice.
    quoted.replace(u'%', QStringLiteral("%%"));
    return quoted;
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(QString autostartDir, QString name, QStringList arguments)
    : m_dir(std::move(autostartDir))
    , m_name(std::move(name))
    , m_arguments(std::move(arguments)) {}

QString XdgAutostartEntry::filePath() const {
    return QDir(m_dir).filePath(m_name + QStringLiteral(".desktop"));
}

bool XdgAutostartEntry::exists() const {
    return QFile::exists(filePath());
}

QString XdgAutostartEntry::execLine() const {
    QStringList words{QStringLiteral("amarel")};
    for (const QString& argument : m_arguments) {
        // Newlines and other control characters cannot appear in a one-line Exec value, so the
        // whole line is refused.
        for (QChar c : argument) {
            if (c.category() == QChar::Other_Control)
                return {};
        }
        words << quotedArgument(argument);
    }
    return words.join(u' ');
}

bool XdgAutostartEntry::write() {
    const QString exec = execLine();
    // An empty Exec line or an autostart directory that cannot be created fails before any file is
    // touched.
    if (exec.isEmpty() || !QDir().mkpath(m_dir))
        return false;
    // QSaveFile writes to a temporary file and replaces the entry only on commit(), so a failed
    // write leaves the old entry in place.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Amarel\n"
                                        "Comment=Listen for your partner from login on\n"
                                        "Icon=org.amarel.Amarel\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(exec);
    file.write(text.toUtf8());
    return file.commit();
}

bool XdgAutostartEntry::remove() {
    // A file that is already absent counts as removed.
    return !exists() || QFile::remove(filePath());
}

std::unique_ptr<AutostartEntry> AutostartEntry::createDefault(const Profile& profile) {
    QStringList arguments;
    // `--profile` is only passed when the profile has its own directory. Otherwise the entry
    // starts the default profile.
    if (!profile.directory().isEmpty())
        arguments << QStringLiteral("--profile") << profile.directory();
    arguments << QStringLiteral("--hidden");
    // $XDG_CONFIG_HOME/autostart, whatever the profile: the desktop reads only that one.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/autostart");
    // The file is named after the instance's bus name, so each profile keeps its own entry.
    return std::make_unique<XdgAutostartEntry>(dir, instanceBusName(profile), arguments);
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/XdgUrlOpener.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

namespace amarel {
namespace {

Q_LOGGING_CATEGORY(lcUrl, "amarel.platform")

// xdg-mime is a shell script; it answers well within this on any desktop.
constexpr int queryTimeoutMs = 3000;

// Searches PATH on every call and returns an empty string when the tool is absent. The warning
// flag is one static shared by every tool name, so only the first missing tool in the whole
// process is logged: a missing xdg-open after a missing xdg-mime stays silent.
QString tool(const QString& name) {
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        static bool told = false;
        if (!std::exchange(told, true))
            qCWarning(lcUrl) << name << "not found (install xdg-utils); URLs cannot be opened";
    }
    return path;
}

} // namespace

// One opener for the whole process, built on first use as a function-local static.
UrlOpener& UrlOpener::system() {
    static XdgUrlOpener opener;
    return opener;
}

bool XdgUrlOpener::canOpen(const QUrl& url) const {
    const QString scheme = url.scheme();
    // An invalid or scheme-less URL is refused without starting any process.
    if (!url.isValid() || scheme.isEmpty())
        return false;
    const QString xdgMime = tool(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    // For "mailto:someone" the command is `xdg-mime query default x-scheme-handler/mailto`.
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    // On timeout the child is killed and reaped before `query` is destroyed, and the answer is no
    // handler.
    if (!query.waitForFinished(queryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // A handler counts as registered only if the tool exited normally with code 0 and printed
    // something other than whitespace.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

bool XdgUrlOpener::open(const QUrl& url) {
    const QString xdgOpen = tool(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty() || !url.isValid())
        return false;
    // True means xdg-open was launched, not that any handler accepted the URL.
    return QProcess::startDetached(xdgOpen, {url.toString(QUrl::FullyEncoded)});
}

} // namespace amarel

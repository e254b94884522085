// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "RelayTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <csignal>

namespace amarel::testing {

// The real executable on a free port, with every log category of the relay switched on.
class RelayProcess {
public:
    // Asks for port 0 and learns the real address from the relay's announcement. Returns false if
    // the process does not start, if it exits before announcing, or if no announcement arrives
    // within kWaitMs.
    bool start(const QString& database, const QStringList& extra = {},
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcessEnvironment withLogs = env;
        // Turns on every amarel.* category, overriding any rule in env, so waitForLog can match
        // debug lines too.
        withLogs.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("amarel.*=true"));
        m_process.setProcessEnvironment(withLogs);
        m_process.start(QStringLiteral(AMAREL_RELAY_PATH),
                        QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                    QStringLiteral("--db"), database} +
                            extra);
        if (!m_process.waitForStarted(kWaitMs))
            return false;
        static const QRegularExpression line(
            QStringLiteral("^amarel-relay: listening on (wss?://127\\.0\\.0\\.1:\\d+)\n"));
        return spinUntil([&] {
                   m_stdout += m_process.readAllStandardOutput();
                   const QRegularExpressionMatch match = line.match(QString::fromUtf8(m_stdout));
                   if (match.hasMatch())
                       m_base = QUrl(match.captured(1));
                   // An exiting process ends the wait too; m_base then stays invalid and start
                   // reports failure.
                   return match.hasMatch() || m_process.state() == QProcess::NotRunning;
               }) &&
               m_base.isValid();
    }
    bool stop(int signalNumber) {
        ::kill(pid_t(m_process.processId()), signalNumber);
        // Success needs a normal exit with code 0, so the signal must be one the relay handles and
        // finishes on; being killed by it counts as a crash.
        return spinUntil([&] { return m_process.state() == QProcess::NotRunning; }) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    void signal(int signalNumber) { ::kill(pid_t(m_process.processId()), signalNumber); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Everything written so far; the output is kept, so later calls see earlier lines too.
    QByteArray logs() {
        // The two streams are kept apart and joined stdout first, so the result does not show how
        // their lines interleaved in time.
        m_stdout += m_process.readAllStandardOutput();
        m_stderr += m_process.readAllStandardError();
        return m_stdout + m_stderr;
    }
    bool waitForLog(const QByteArray& text) {
        return spinUntil([&] { return logs().contains(text); });
    }
    QUrl base() const { return m_base; }
    QUrl url(const QString& code, char role, const QByteArray& secret) const {
        return roomUrl(m_base, code, role, secret);
    }
    quint16 port() const { return quint16(m_base.port()); }

private:
    QProcess m_process;
    QByteArray m_stdout;
    QByteArray m_stderr;
    QUrl m_base;
};

} // namespace amarel::testing

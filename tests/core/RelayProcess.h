// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The real amarel-relay, started on loopback with its store in a temporary directory.
class RelayProcess {
public:
    // Stopping here ensures the relay never outlives the test that started it.
    ~RelayProcess() { stop(); }

    // Port 0 picks a free port; a restart passes the port it had.
    bool start(quint16 port = 0) {
        m_process.setProgram(QStringLiteral(AMAREL_RELAY_PATH));
        // The store sits in this object's temporary directory, so a restart on the same object
        // keeps it, while each new RelayProcess begins empty.
        m_process.setArguments({QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("--port"), QString::number(port),
                                QStringLiteral("--db"),
                                m_dir.filePath(QStringLiteral("relay.sqlite"))});
        // Merged channels let the listening line be found whether the relay prints it on stdout or
        // stderr.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Clearing first ensures the match below comes from this run's output alone.
        m_output.clear();
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        static const QRegularExpression listening(QStringLiteral("listening on (ws://\\S+)"));
        return QTest::qWaitFor(
                   [&] {
                       m_output += m_process.readAll();
                       const auto match = listening.match(QString::fromUtf8(m_output));
                       if (match.hasMatch())
                           m_url = QUrl(match.captured(1));
                       // A relay that exits ends the wait early instead of using the full 10
                       // seconds; m_url's validity then decides the result.
                       return match.hasMatch() || m_process.state() == QProcess::NotRunning;
                   },
                   10000) &&
               m_url.isValid();
    }

    // terminate() comes first; kill() follows only if the relay has not exited within 10 seconds.
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    QUrl url() const { return m_url; }
    // Holds only what was read while start() waited for the listening line.
    QByteArray output() const { return m_output; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
    QUrl m_url;
};

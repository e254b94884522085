// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// One `amarel --headless` process with its own profile, its output collected line by line.
// What it printed is shown when the test that ran it failed.
class HeadlessProcess {
public:
    explicit HeadlessProcess(QString profile)
        : m_profile(std::move(profile)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No session bus and no sound server of the user's are touched (secrets go to the
        // profile).
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent/bus"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse"));
        env.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(env);
    }
    ~HeadlessProcess() {
        stop();
        if (QTest::currentTestFailed())
            qWarning().noquote() << m_profile << "printed:\n "
                                 << lines().join(QStringLiteral("\n  ")) << "\n "
                                 << m_process.readAllStandardError();
    }

    // A restart forgets the lines of the run before.
    void start(const QStringList& arguments) {
        m_buffer.clear();
        m_lines.clear();
        m_process.start(
            QStringLiteral(AMAREL_PATH),
            QStringList{QStringLiteral("--headless"), QStringLiteral("--profile"), m_profile} +
                arguments);
    }
    void command(const QByteArray& line) { m_process.write(line + '\n'); }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        command("quit");
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    QStringList lines() {
        m_buffer += m_process.readAllStandardOutput();
        for (qsizetype end = m_buffer.indexOf('\n'); end != -1; end = m_buffer.indexOf('\n')) {
            m_lines.append(QString::fromUtf8(m_buffer.left(end)));
            m_buffer.remove(0, end + 1);
        }
        return m_lines;
    }
    bool has(const QString& line) { return lines().contains(line); }
    // The first line that starts with `key: `, without the key; empty when none.
    QString first(const QString& key) {
        for (const QString& line : lines())
            if (line.startsWith(key + QStringLiteral(": ")))
                return line.mid(key.size() + 2);
        return {};
    }
    // The last line that starts with `key: `, without the key; empty when none.
    QString last(const QString& key) {
        const QStringList all = lines();
        for (qsizetype k = all.size() - 1; k >= 0; --k)
            if (all[k].startsWith(key + QStringLiteral(": ")))
                return all[k].mid(key.size() + 2);
        return {};
    }
    QStringList matching(const QString& pattern) {
        return lines().filter(QRegularExpression(pattern));
    }
    QProcess& process() { return m_process; }

private:
    QString m_profile;
    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_lines;
};

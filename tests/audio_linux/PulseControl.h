// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <sys/types.h>

namespace amarel::testing {

// Drives the private PulseAudio daemon that scripts/with-pulse.sh starts.
struct PulseControl {
    // True only when AMAREL_PULSE_CONFIG is set and non-empty; startServer passes that same
    // variable to -F as the script to load, so nothing here can restart the daemon without it.
    static bool available() { return !qEnvironmentVariableIsEmpty("AMAREL_PULSE_CONFIG"); }

    // Runs pactl; the module index for load-module.
    static QString pactl(const QStringList& arguments, bool* ok = nullptr) {
        // Waits at most 10 s; ok is written only when a pointer is given, and it is false on
        // timeout, a failed start, a crash or a non-zero exit, while whatever output arrived is
        // still returned.
        QProcess process;
        process.start(QStringLiteral("pactl"), arguments);
        const bool done = process.waitForFinished(10000);
        if (ok)
            *ok = done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        // Trimming drops the trailing newline, so the index load-module prints can be passed
        // straight to unload-module.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // The index of the loaded module whose arguments contain `argument`.
    static QString moduleIndex(const QString& argument) {
        // Lines of "list short modules" are tab-separated with the index first; this is a plain
        // substring match, so the first line containing `argument` anywhere wins, and an empty
        // string means no match.
        const auto lines =
            pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")})
                .split(QLatin1Char('\n'));
        for (const QString& line : lines)
            if (line.contains(argument))
                return line.section(QLatin1Char('\t'), 0, 0);
        return {};
    }

    // Takes the loop-back microphone away: no input is left. False when it could not.
    static bool unloadLoopMicrophone() {
        const QString loopmic = moduleIndex(QStringLiteral("source_name=loopmic"));
        // Stays false when no matching module is found, so a caller's check fails instead of
        // running with the microphone still present.
        bool ok = false;
        if (!loopmic.isEmpty())
            pactl({QStringLiteral("unload-module"), loopmic}, &ok);
        return ok;
    }
    // Brings it back as the default input.
    static void reloadLoopMicrophone() {
        // Neither result is checked; this puts back loopmic on the null sink's monitor as the
        // default input.
        pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
               QStringLiteral("master=nullsink.monitor"), QStringLiteral("source_name=loopmic")});
        pactl({QStringLiteral("set-default-source"), QStringLiteral("loopmic")});
    }

    static bool serverAnswers() {
        bool ok = false;
        pactl({QStringLiteral("info")}, &ok);
        return ok;
    }

    static bool killServer() {
        // The pid file exists because startServer passes --use-pid-file=yes; an unreadable file or
        // text that does not parse (toLongLong gives 0) returns false, and the call only sends
        // SIGTERM without waiting for the daemon to exit.
        QFile pidFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return false;
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
        return pid > 0 && ::kill(pid, SIGTERM) == 0;
    }

    static bool startServer() {
        // With --daemonize=yes, execute returns once the daemon has forked, and its exit code 0 is
        // the success; -n skips the default script and -F loads the configured one instead.
        return QProcess::execute(
                   QStringLiteral("pulseaudio"),
                   {QStringLiteral("--daemonize=yes"), QStringLiteral("-n"), QStringLiteral("-F"),
                    qEnvironmentVariable("AMAREL_PULSE_CONFIG"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                    QStringLiteral("--use-pid-file=yes"), QStringLiteral("--disable-shm=yes"),
                    QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error")}) ==
               0;
    }
};

} // namespace amarel::testing

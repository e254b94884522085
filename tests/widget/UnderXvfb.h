// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <unistd.h>

// Qt's tray item needs a desktop platform: without an X display, the test runs itself again
// under Xvfb. Returns only when it may go on here.
inline void runUnderXvfbIfNeeded(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsSet("AMAREL_XVFB")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return;
    }
    qputenv("AMAREL_XVFB", "1");
    QList<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                      const_cast<char*>("-s"), const_cast<char*>("-screen 0 640x480x24")};
    for (int i = 0; i < argc; ++i)
        args.append(argv[i]);
    args.append(nullptr);
    execvp("xvfb-run", args.data());
    qFatal("xvfb-run could not be started");
}

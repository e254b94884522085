// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/RelayConsole.h"

#include <cstdio>

namespace amarel {

void tellOperator(const QString& line) {
    std::printf("amarel-relay: %s\n", qPrintable(line));
    std::fflush(stdout);
}

void warnOperator(const QString& line) {
    std::fprintf(stderr, "amarel-relay: %s\n", qPrintable(line));
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace amarel {

// What amarel-relay tells its operator: notices on standard output (flushed, so that the
// journal has them at once), errors on standard error; each line names the program.
void tellOperator(const QString& line);
void warnOperator(const QString& line);

} // namespace amarel

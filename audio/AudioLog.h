// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

namespace amarel {
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/AudioLog.h"

namespace amarel {
Q_LOGGING_CATEGORY(lcAudio, "amarel.audio", QtWarningMsg)
}

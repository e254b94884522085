// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MicModeService.h"

#include <QString>

namespace amarel {

// Linux has no system microphone modes: the program's own panel stands in for the system's.
// The mode chosen there is what the voice processing applies; it lives in its own small file
// so it survives restarts, like a system setting would.
class PanelMicModeService final : public MicModeService {
public:
    // `filePath` may be empty (the mode is then kept in memory only).
    explicit PanelMicModeService(QString filePath);

    int activeMode() const override { return m_mode; }
    int preferredMode() const override { return m_mode; }
    void showPanel() override;
    // The panel is ours: the program's choice is the panel's.
    bool choose(int mode) override {
        setMode(mode);
        return true;
    }

    // What the panel does when the user picks a mode.
    void setMode(int mode);

private:
    QString m_filePath;
    int m_mode = 1; // wide spectrum: no processing until the user asks for some
};

} // namespace amarel

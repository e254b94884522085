// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MicModeService.h"

namespace amarel {

class FakeMicModeService final : public MicModeService {
public:
    int activeMode() const override { return active; }
    int preferredMode() const override { return preferred; }
    void showPanel() override {
        ++panelsShown;
        if (onShowPanel)
            onShowPanel();
    }

    bool choose(int mode) override {
        if (!settable)
            return false;
        active = preferred = mode;
        return true;
    }

    // Whether the program may set the mode itself (a panel of its own).
    bool settable = false;
    int active = 0;
    int preferred = 0;
    int panelsShown = 0;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace amarel {

// The system's microphone modes: which mode the input processing applies, and the panel in
// which the user changes it (the program cannot change it by itself). Values as the
// platform numbers them: 0 standard, 1 wide spectrum, 2 voice isolation.
class MicModeService {
public:
    virtual ~MicModeService() = default;
    // The mode applied while a microphone is in use.
    virtual int activeMode() const = 0;
    // The mode that will apply the next time a microphone is used.
    virtual int preferredMode() const = 0;
    // Opens the panel where the user picks the mode.
    virtual void showPanel() = 0;
    // Sets the mode where the program may (a panel of its own); false where only the person
    // can, in the system's panel.
    virtual bool choose(int /*mode*/) { return false; }

    // Asks whoever shows the panel to show it; set by the screens (or the headless console).
    std::function<void()> onShowPanel;
};

} // namespace amarel

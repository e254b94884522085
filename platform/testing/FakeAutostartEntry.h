// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/AutostartEntry.h"

namespace amarel {

// An autostart entry in memory; `writable` false makes every change fail.
class FakeAutostartEntry final : public AutostartEntry {
public:
    bool exists() const override { return present; }
    bool write() override { return change(true); }
    bool remove() override { return change(false); }

    bool present = false;
    bool writable = true;

private:
    bool change(bool to) {
        if (!writable)
            return false;
        present = to;
        return true;
    }
};

} // namespace amarel

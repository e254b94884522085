// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

namespace amarel {

class Profile;

// The desktop's "start at login" entry of one profile's program, which starts it in the
// background (`amarel --hidden`).
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;

    virtual bool exists() const = 0;
    // False when the entry could not be written or removed; it then stays as it was.
    virtual bool write() = 0;
    virtual bool remove() = 0;

    static std::unique_ptr<AutostartEntry> createDefault(const Profile& profile);
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

namespace amarel {

// Whether the program may record from a microphone.
class RecordPermission {
public:
    virtual ~RecordPermission() = default;

    // Answers later, on the main thread, never inside the call.
    virtual void request(std::function<void(bool granted)> answer) = 0;
    virtual bool isGranted() const = 0;

    // On Linux: granted when an audio input device exists.
    static std::unique_ptr<RecordPermission> createDefault();
};

} // namespace amarel

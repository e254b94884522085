// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/RecordPermission.h"

namespace amarel {

// A desktop has no recording permission of its own: recording is possible exactly when the
// sound server offers an input device.
class InputDeviceRecordPermission final : public RecordPermission {
public:
    void request(std::function<void(bool granted)> answer) override;
    bool isGranted() const override;
};

} // namespace amarel

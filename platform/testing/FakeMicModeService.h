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

    int active = 0;
    int preferred = 0;
    int panelsShown = 0;
};

} // namespace amarel

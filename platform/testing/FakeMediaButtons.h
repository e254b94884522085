#pragma once

#include "platform/MediaButtons.h"

namespace amarel {

// A media player registration without a bus; press() stands for a headset button.
class FakeMediaButtons final : public MediaButtons {
public:
    bool registerPlayer() override {
        m_registered = available;
        return m_registered;
    }
    void unregisterPlayer() override { m_registered = false; }
    bool registered() const override { return m_registered; }
    void setOnPress(std::function<void()> onPress) override { m_onPress = std::move(onPress); }

    void press() {
        if (m_registered && m_onPress)
            m_onPress();
    }

    // False: the desktop has no place for a player.
    bool available = true;

private:
    bool m_registered = false;
    std::function<void()> m_onPress;
};

} // namespace amarel

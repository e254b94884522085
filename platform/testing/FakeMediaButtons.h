// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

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
    void setOnPress(std::function<void(MediaPress)> onPress) override {
        m_onPress = std::move(onPress);
    }
    void setPlaying(bool playing) override { m_playing = playing; }
    bool playing() const { return m_playing; }

    void press(MediaPress what = MediaPress::toggle) {
        if (m_registered && m_onPress)
            m_onPress(what);
    }

    // False: the desktop has no place for a player.
    bool available = true;

private:
    bool m_registered = false;
    bool m_playing = false;
    std::function<void(MediaPress)> m_onPress;
};

} // namespace amarel

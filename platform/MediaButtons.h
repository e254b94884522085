// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

namespace amarel {

class Profile;

// What the desktop asks a player for.
enum class MediaPress {
    toggle, // the play/pause key, Play, PlayPause
    stop,   // Pause, Stop: what screen lockers and "pause all players" send
};

// A media player as the desktop sees it, so that the play/pause button of a headset or a
// keyboard reaches the program. While it is not registered, the media keys stay with the
// other players.
class MediaButtons {
public:
    virtual ~MediaButtons() = default;

    // False when the desktop has no place for a player (no session bus, name taken).
    virtual bool registerPlayer() = 0;
    virtual void unregisterPlayer() = 0;
    virtual bool registered() const = 0;
    // Called on every play, pause, play/pause or stop press while registered.
    virtual void setOnPress(std::function<void(MediaPress)> onPress) = 0;
    // Shown to the desktop as playing (latched talk), so that pausing every player reaches it.
    virtual void setPlaying(bool playing) = 0;

    static std::unique_ptr<MediaButtons> createDefault(const Profile& profile);
};

} // namespace amarel

#pragma once

#include <functional>
#include <memory>

namespace amarel {

class Profile;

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
    // Called on every play, pause or play/pause press while registered.
    virtual void setOnPress(std::function<void()> onPress) = 0;

    static std::unique_ptr<MediaButtons> createDefault(const Profile& profile);
};

} // namespace amarel

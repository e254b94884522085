// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace amarel {

// The system push-to-talk service as the desktop offers it: a session with one "talk"
// shortcut that the system triggers (on Linux, the GlobalShortcuts portal). The handlers
// run on the main thread; each answer comes later, never inside the call that asked for it.
class PushToTalkPortal {
public:
    struct Handlers {
        // Once per createSession(): an empty text when the session exists, else why not.
        std::function<void(const QString& failure)> sessionCreated;
        // The talk shortcut is bound: the channel is joined.
        std::function<void()> bound;
        // The user pressed and released the system's talk shortcut.
        std::function<void()> activated;
        std::function<void()> deactivated;
        // The system closed the session (the channel was left).
        std::function<void()> closed;
    };

    virtual ~PushToTalkPortal() = default;
    // The platform's portal (defined by the platform layer; on Linux the XDG desktop
    // portal's GlobalShortcuts on the session bus).
    static std::unique_ptr<PushToTalkPortal> createDefault();
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

    virtual void createSession() = 0;
    // `description` is what the system shows for the shortcut. A failure to bind is only
    // logged: the channel then stays unjoined.
    virtual void bindTalkShortcut(const QString& description) = 0;

protected:
    Handlers m_handlers;
};

} // namespace amarel

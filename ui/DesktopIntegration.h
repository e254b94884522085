// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

namespace amarel {

class AppModel;
class AutostartEntry;
class HeadsetTalk;
class MediaButtons;
class StartAtLogin;

// The window's ties to the desktop beyond the model: the autostart entry behind "Start at
// login" and the media player behind "Headset button talks", wired to the model and offered
// to QML.
class DesktopIntegration {
public:
    explicit DesktopIntegration(AppModel& model);
    ~DesktopIntegration();

private:
    std::unique_ptr<AutostartEntry> m_autostart;
    std::unique_ptr<MediaButtons> m_mediaButtons;
    std::unique_ptr<StartAtLogin> m_startAtLogin;
    std::unique_ptr<HeadsetTalk> m_headsetTalk;
};

} // namespace amarel

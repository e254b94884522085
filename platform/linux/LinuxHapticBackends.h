// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Clock.h"
#include "platform/HapticEngine.h"

#include <QDBusConnection>
#include <QString>
#include <memory>

namespace amarel {

// feedbackd when it answers and has a motor; else evdev force feedback on a device that
// supports FF_RUMBLE; else an engine that reports no haptics. The fallback feedback goes to
// feedbackd's events when feedbackd answers, else nowhere (nothing here can vibrate).
HapticBackends
createLinuxHapticBackends(const QString& appId, Clock& clock = Clock::system(),
                          const QDBusConnection& bus = QDBusConnection::sessionBus(),
                          const QString& inputDirectory = QStringLiteral("/dev/input"));

// No haptic hardware: supported() is false and every step fails.
class NoHapticEngine final : public HapticEngine {
public:
    bool supported() const override { return false; }
    bool create() override { return false; }
    void setResetHandler(std::function<void()>) override {}
    bool start() override { return false; }
    bool playPattern(const HapticPattern&) override { return false; }
    std::unique_ptr<HapticLivePlayer> createLivePlayer(const HapticPattern&) override {
        return nullptr;
    }
};

// Where nothing can vibrate, the fallback feedback is nothing.
class NoFeedbackGenerators final : public FeedbackGenerators {
public:
    void notificationSuccess() override {}
    void impactMedium() override {}
};

} // namespace amarel

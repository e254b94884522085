// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/LinuxHapticBackends.h"

#include "platform/linux/EvdevHapticEngine.h"
#include "platform/linux/FeedbackdHapticEngine.h"

#include <QLoggingCategory>

namespace amarel {

namespace {
Q_LOGGING_CATEGORY(lcBackends, "amarel.device")
}

// Builds the engine and the fallback generators separately. The engine tries feedbackd's haptic
// interface first, then the first evdev rumble device under `inputDirectory`, and otherwise uses a
// NoHapticEngine. The fallback depends only on whether feedbackd answered the probe.
HapticBackends createLinuxHapticBackends(const QString& appId, Clock& clock,
                                         const QDBusConnection& bus,
                                         const QString& inputDirectory) {
    HapticBackends backends;
    // One probe settles both choices below, so feedbackd is asked only once.
    const FeedbackdHapticEngine::Probe feedbackd = FeedbackdHapticEngine::probe(bus);
    // feedbackd can answer without offering a haptic interface. Its events then still serve as the
    // fallback, even when the engine comes from evdev or is absent.
    if (feedbackd.answered)
        backends.fallback = std::make_unique<FeedbackdFeedbackGenerators>(bus, appId);
    else
        backends.fallback = std::make_unique<NoFeedbackGenerators>();

    if (feedbackd.hapticInterface) {
        backends.engine = std::make_unique<FeedbackdHapticEngine>(bus, true, appId, clock);
        backends.description = QStringLiteral("feedbackd");
    } else if (const QString device = EvdevRumbleMotor::findDevice(inputDirectory);
               !device.isEmpty()) {
        backends.engine =
            std::make_unique<EvdevHapticEngine>(std::make_unique<EvdevRumbleMotor>(device), clock);
        backends.description = QStringLiteral("evdev force feedback on ") + device;
    } else {
        backends.engine = std::make_unique<NoHapticEngine>();
        // The two descriptions tell apart the two ways of ending without an engine, so the log
        // line below says which one happened.
        backends.description =
            feedbackd.answered ? QStringLiteral("feedbackd events only (no vibration motor)")
                               : QStringLiteral("none (no feedbackd, no force-feedback device)");
    }
    qCInfo(lcBackends) << "haptics:" << backends.description;
    return backends;
}

HapticBackends createDefaultHapticBackends(const QString& appId, Clock& clock) {
    // The bus and the input directory come from the declaration's defaults: the session bus and
    // /dev/input.
    return createLinuxHapticBackends(appId, clock);
}

} // namespace amarel

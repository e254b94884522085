// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/InputDeviceRecordPermission.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>

namespace amarel {

bool InputDeviceRecordPermission::isGranted() const {
    // Granted when at least one audio input is listed, checked afresh on every call.
    return !QMediaDevices::audioInputs().isEmpty();
}

void InputDeviceRecordPermission::request(std::function<void(bool granted)> answer) {
    const bool granted = isGranted();
    // The state is read now, but the answer is queued on the application object, so it never runs
    // inside request and needs a running event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [answer = std::move(answer), granted] { answer(granted); },
        Qt::QueuedConnection);
}

std::unique_ptr<RecordPermission> RecordPermission::createDefault() {
    return std::make_unique<InputDeviceRecordPermission>();
}

} // namespace amarel

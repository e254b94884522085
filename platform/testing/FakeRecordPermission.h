// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/RecordPermission.h"

#include <QList>

namespace amarel {

// Holds every request until the test calls answerAll(), so the order of answers is the
// test's to choose.
class FakeRecordPermission final : public RecordPermission {
public:
    void request(std::function<void(bool granted)> answer) override {
        pending.append(std::move(answer));
    }
    bool isGranted() const override { return granted; }
    void answerAll() {
        const auto answers = std::exchange(pending, {});
        for (const auto& answer : answers)
            answer(granted);
    }

    bool granted = true;
    QList<std::function<void(bool)>> pending;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/PushToTalkPortal.h"

#include <QStringList>

namespace amarel {

// An in-process portal driven by the test: it records what it is asked ("createSession",
// "bind <description>") and answers only when the test says so. Like a real portal, it
// answers from outside the call that asked.
class FakePushToTalkPortal final : public PushToTalkPortal {
public:
    QStringList calls;

    void createSession() override { calls.append(QStringLiteral("createSession")); }
    void bindTalkShortcut(const QString& description) override {
        calls.append(QStringLiteral("bind ") + description);
    }

    void answerSession(const QString& failure = {}) { call(m_handlers.sessionCreated, failure); }
    void bound() { call(m_handlers.bound); }
    void activate() { call(m_handlers.activated); }
    void deactivate() { call(m_handlers.deactivated); }
    void close() { call(m_handlers.closed); }

private:
    template <typename F, typename... Args> static void call(const F& fn, Args&&... args) {
        if (fn)
            fn(std::forward<Args>(args)...);
    }
};

} // namespace amarel

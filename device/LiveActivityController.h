// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/LiveActivityService.h"
#include "shared/AmarelActivityAttributes.h"

#include <QString>
#include <memory>
#include <optional>

namespace amarel {

// The program's one owner of the live activity: starts it when the app model allows,
// pushes only real changes of the record, and ends it (and any leftover) on request.
class LiveActivityController {
public:
    using ContentState = AmarelActivityAttributes::ContentState;

    explicit LiveActivityController(
        std::unique_ptr<LiveActivityService> service = LiveActivityService::createDefault());
    // A service owned elsewhere, which must outlive the controller.
    explicit LiveActivityController(LiveActivityService& service);
    ~LiveActivityController();
    LiveActivityController(const LiveActivityController&) = delete;
    LiveActivityController& operator=(const LiveActivityController&) = delete;

    // Main thread. `canStart`: a new activity may be started now (foreground and connected).
    void sync(const QString& partnerName, const ContentState& state, bool canStart);
    // Ends every activity of the program that the service lists, not only the own one.
    void endAll();

    const std::optional<QString>& activity() const { return m_activity; }
    const std::optional<ContentState>& last() const { return m_last; }
    const QString& lastName() const { return m_lastName; }
    bool requestPending() const { return m_pendingRequest.has_value(); }
    LiveActivityService& service() { return *m_service; }

private:
    struct SyncCall {
        QString partnerName;
        ContentState state;
        bool canStart = false;
    };

    void start(const QString& partnerName, const ContentState& state);
    void requestAnswered(quint64 request, const QString& partnerName, const ContentState& state,
                         const std::optional<QString>& id, const QString& error);

    std::unique_ptr<LiveActivityService> m_ownedService;
    LiveActivityService* m_service;
    std::optional<QString> m_activity;
    std::optional<ContentState> m_last;
    QString m_lastName;
    // The last failure written to the console; "" after a success.
    QString m_lastError;

    // The request in flight (the platform answers asynchronously here) and the latest sync
    // that arrived meanwhile, replayed once the answer is in.
    quint64 m_requestSerial = 0;
    std::optional<quint64> m_pendingRequest;
    std::optional<SyncCall> m_deferred;

    // Callbacks hold the controller through this, weakly.
    std::shared_ptr<LiveActivityController*> m_self;
};

} // namespace amarel

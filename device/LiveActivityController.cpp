// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/LiveActivityController.h"

#include <cstdio>

namespace amarel {

using ActivityState = LiveActivityService::ActivityState;

// m_self holds this for callbacks, which see it only weakly, so answers arriving after destruction
// find nothing.
LiveActivityController::LiveActivityController(std::unique_ptr<LiveActivityService> service)
    : m_ownedService(std::move(service))
    , m_service(m_ownedService.get())
    , m_self(std::make_shared<LiveActivityController*>(this)) {}

LiveActivityController::LiveActivityController(LiveActivityService& service)
    : m_service(&service)
    , m_self(std::make_shared<LiveActivityController*>(this)) {}

LiveActivityController::~LiveActivityController() = default;

void LiveActivityController::sync(const QString& partnerName, const ContentState& state,
                                  bool canStart) {
    // With activities disabled the call is dropped, not deferred.
    if (!m_service->activitiesEnabled())
        return;
    // While a request is in flight only the latest sync is kept; earlier ones are overwritten.
    if (m_pendingRequest) {
        m_deferred = SyncCall{partnerName, state, canStart};
        return;
    }
    // An activity the service no longer reports Active is forgotten, so it can be started again
    // below.
    if (m_activity && m_service->state(*m_activity) != ActivityState::Active)
        m_activity.reset();

    if (m_activity && m_lastName == partnerName) {
        if (m_last && *m_last == state)
            return;
        // Set before the update goes out, so a second identical call right after is a no-op.
        m_last = state;
        m_service->update(*m_activity, state);
        return;
    }
    // No activity, or one started for another name; the latter is left as it is.
    if (!canStart)
        return;
    // endAll first clears local state and ends every listed activity, including one started for
    // another name.
    endAll();
    start(partnerName, state);
}

void LiveActivityController::endAll() {
    m_activity.reset();
    m_last.reset();
    // A request still in flight is superseded: what it starts is ended on arrival.
    m_pendingRequest.reset();
    m_deferred.reset();

    // The list answer comes later; the weak pointer makes it a no-op once the controller is gone.
    std::weak_ptr<LiveActivityController*> self = m_self;
    m_service->list([self](const QList<LiveActivityService::Activity>& activities) {
        const auto owner = self.lock();
        if (!owner)
            return;
        for (const LiveActivityService::Activity& activity : activities)
            (*owner)->m_service->end(activity.id);
    });
}

void LiveActivityController::start(const QString& partnerName, const ContentState& state) {
    // Each request gets a new serial: if endAll drops pending request 3 and start issues 4, the
    // answer to 3 is treated as stale.
    const quint64 request = ++m_requestSerial;
    m_pendingRequest = request;
    std::weak_ptr<LiveActivityController*> self = m_self;
    // Name and state are captured by value so the answer records exactly what was requested.
    m_service->request(AmarelActivityAttributes{partnerName}, state,
                       [self, request, partnerName, state](const std::optional<QString>& id,
                                                           const QString& error) {
                           if (const auto owner = self.lock())
                               (*owner)->requestAnswered(request, partnerName, state, id, error);
                       });
}

void LiveActivityController::requestAnswered(quint64 request, const QString& partnerName,
                                             const ContentState& state,
                                             const std::optional<QString>& id,
                                             const QString& error) {
    // A stale answer is not adopted; any activity it created is ended at once.
    if (m_pendingRequest != request) {
        if (id)
            m_service->end(*id);
        return;
    }
    m_pendingRequest.reset();
    if (id) {
        m_activity = *id;
        m_last = state;
        m_lastName = partnerName;
        m_lastError.clear();
    } else if (error != std::exchange(m_lastError, error)) {
        // Once per cause: with no widget running every state change would fail alike.
        const QByteArray line = "[live] request failed: " + error.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
    // The deferred call is cleared before replaying, so the replay may itself defer a newer sync
    // if it starts another request.
    if (auto deferred = std::exchange(m_deferred, std::nullopt))
        sync(deferred->partnerName, deferred->state, deferred->canStart);
}

} // namespace amarel

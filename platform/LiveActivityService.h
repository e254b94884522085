// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/AmarelActivityAttributes.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace amarel {

// What the platform's live activity service offers the program: the activities of the
// record type AmarelActivityAttributes, started, updated and ended by the program and
// dismissed by the user. Answers arrive on the main thread, never inside the call.
class LiveActivityService {
public:
    enum class ActivityState { Active, Ended, Dismissed };

    struct Activity {
        QString id;
        AmarelActivityAttributes attributes;
        AmarelActivityAttributes::ContentState content;
        ActivityState state = ActivityState::Active;
    };

    using RequestAnswer = std::function<void(std::optional<QString> id, const QString& error)>;

    virtual ~LiveActivityService() = default;

    // False when the user switched live activities off.
    virtual bool activitiesEnabled() const = 0;
    // The last known state of an activity this service started or listed; an unknown
    // one counts as dismissed.
    virtual ActivityState state(const QString& id) const = 0;
    // Starts an activity; the answer carries its id, or no id and the error's description.
    virtual void request(const AmarelActivityAttributes& attributes,
                         const AmarelActivityAttributes::ContentState& content,
                         RequestAnswer answer) = 0;
    // Fire and forget: failures are not reported.
    virtual void update(const QString& id,
                        const AmarelActivityAttributes::ContentState& content) = 0;
    // Ends the activity with no final content and dismisses it at once. Fire and forget.
    virtual void end(const QString& id) = 0;
    // Every activity of this program that the service keeps; empty when it cannot answer.
    virtual void list(std::function<void(QList<Activity>)> answer) = 0;

    // The live-activity host on the session bus (amarel-widget).
    static std::unique_ptr<LiveActivityService> createDefault();
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>
#include <QObject>
#include <QString>

namespace amarel {

// Names of the notifications the intents post.
inline constexpr QLatin1StringView amarelSendHeartbeat{"amarel.intent.heartbeat"};
inline constexpr QLatin1StringView amarelToggleSpeaker{"amarel.intent.speaker"};

// The process's notification centre for intents. Whatever thread posts, observers are
// called on the main thread (the thread of the application object).
class IntentCenter final : public QObject {
    Q_OBJECT
public:
    static IntentCenter& instance();

    void post(const QString& name);

signals:
    void posted(const QString& name);
    void heartbeatRequested();
    void speakerToggleRequested();

private:
    IntentCenter();
    void deliver(const QString& name);
};

} // namespace amarel

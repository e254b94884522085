// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widget/ActivityStore.h"

#include <QObject>
#include <QString>

namespace amarel {

class CardModel;
class CardWindow;
class LiveNotifications;
class ProgramClient;
class TrayItem;

// Draws the host's live activities: every active one as a notification, the most recently
// changed one in the tray and on the card. The buttons of all three run the program's
// intents; closing a notification dismisses its activity.
class LivePresenter final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        LiveNotifications* notifications = nullptr;
        ProgramClient* program = nullptr;
        TrayItem* tray = nullptr;         // optional
        CardModel* card = nullptr;        // optional
        CardWindow* cardWindow = nullptr; // optional
    };

    LivePresenter(ActivityStore& store, Parts parts, QObject* parent = nullptr);

    // The activity the tray and the card show; empty when none.
    QString current() const { return m_current; }

private:
    void present(const QString& id);
    void withdraw(const QString& id);
    void runAction(const QString& action);

    ActivityStore& m_store;
    Parts m_parts;
    QString m_current;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/LivePresenter.h"

#include "widget/CardModel.h"
#include "widget/CardWindow.h"
#include "widget/LiveNotifications.h"
#include "widget/ProgramClient.h"
#include "widget/TrayItem.h"

namespace amarel {

// notifications and program are used without null checks; tray, card and cardWindow are each
// checked before use.
LivePresenter::LivePresenter(ActivityStore& store, Parts parts, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_parts(parts) {
    // Additions and content changes both go through present, which ignores activities that are not
    // active.
    connect(&store, &ActivityStore::activityAdded, this, &LivePresenter::present);
    connect(&store, &ActivityStore::contentChanged, this,
            [this](const QString& id) { present(id); });
    connect(&store, &ActivityStore::stateChanged, this,
            [this](const QString& id, ActivityStore::State state) {
                // Any state other than Active takes the activity down.
                if (state != ActivityStore::State::Active)
                    withdraw(id);
            });

    connect(m_parts.notifications, &LiveNotifications::actionInvoked, this,
            [this](const QString&, const QString& action) { runAction(action); });
    connect(m_parts.notifications, &LiveNotifications::closedByUser, this,
            [this](const QString& id) { m_store.dismiss(id); });
    // Failures to reach or start the program surface as the notification notices.
    connect(m_parts.program, &ProgramClient::programMissing, m_parts.notifications,
            &LiveNotifications::noticeProgramMissing);
    connect(m_parts.program, &ProgramClient::programNotStarted, m_parts.notifications,
            &LiveNotifications::noticeProgramNotStarted);

    if (m_parts.tray) {
        connect(m_parts.tray, &TrayItem::heartbeatRequested, m_parts.program,
                &ProgramClient::sendHeartbeat);
        connect(m_parts.tray, &TrayItem::speakerToggleRequested, m_parts.program,
                &ProgramClient::toggleSpeaker);
        connect(m_parts.tray, &TrayItem::openRequested, m_parts.program,
                &ProgramClient::openProgram);
        connect(m_parts.tray, &TrayItem::quitRequested, m_parts.program,
                &ProgramClient::quitProgram);
        // Pinning from the tray sets the model's pinned property.
        if (m_parts.card)
            connect(m_parts.tray, &TrayItem::cardPinned, m_parts.card, &CardModel::setPinned);
        if (m_parts.cardWindow)
            connect(m_parts.tray, &TrayItem::cardToggleRequested, m_parts.cardWindow,
                    &CardWindow::toggle);
    }
    if (m_parts.card) {
        connect(m_parts.card, &CardModel::heartbeatRequested, m_parts.program,
                &ProgramClient::sendHeartbeat);
        connect(m_parts.card, &CardModel::speakerToggleRequested, m_parts.program,
                &ProgramClient::toggleSpeaker);
        connect(m_parts.card, &CardModel::openRequested, m_parts.program,
                &ProgramClient::openProgram);
    }

    // Activities kept from before a restart of the host are shown at once.
    for (const ActivityStore::Activity& activity : store.activities())
        present(activity.id);
}

void LivePresenter::present(const QString& id) {
    const auto activity = m_store.activity(id);
    // Nothing is shown while activities are disabled in the store, or for an activity that is gone
    // or not active.
    if (!activity || activity->state != ActivityStore::State::Active ||
        !m_store.activitiesEnabled())
        return;
    const QString& name = activity->attributes.partnerName;
    m_parts.notifications->show(id, name, activity->content);
    // The last activity presented owns the tray and the card, so both follow the most recent
    // change.
    m_current = id;
    if (m_parts.tray)
        m_parts.tray->show(name, activity->content);
    if (m_parts.card)
        m_parts.card->setRecord(name, activity->content);
}

void LivePresenter::withdraw(const QString& id) {
    m_parts.notifications->withdraw(id);
    // Withdrawing an activity that is not the current one leaves the tray and the card alone.
    if (id != m_current)
        return;
    m_current.clear();
    // Another activity still running takes the tray and the card.
    for (const ActivityStore::Activity& activity : m_store.activities()) {
        if (activity.state == ActivityStore::State::Active) {
            present(activity.id);
            return;
        }
    }
    // With no active activity left, the tray empties and the card window hides; the model keeps
    // its last record.
    if (m_parts.tray)
        m_parts.tray->clear();
    if (m_parts.cardWindow)
        m_parts.cardWindow->hide();
}

void LivePresenter::runAction(const QString& action) {
    // Action ids not listed here are ignored.
    if (action == LiveNotifications::heartbeatAction)
        m_parts.program->sendHeartbeat();
    else if (action == LiveNotifications::speakerAction)
        m_parts.program->toggleSpeaker();
    else if (action == LiveNotifications::openAction)
        m_parts.program->openProgram();
}

} // namespace amarel

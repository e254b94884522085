// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widget/LivePresentation.h"

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

namespace amarel {

// The live activity in the tray (a StatusNotifierItem where the desktop has a host): the
// compact views as its icon, the status as its tooltip; a click toggles the card.
class TrayItem final : public QObject {
    Q_OBJECT
public:
    explicit TrayItem(QObject* parent = nullptr);

    // Shows the activity; a changed record also ends "hide until the next change".
    void show(const QString& partnerName, const live::State& state);
    // No activity to show.
    void clear();
    void hideUntilNextChange();

    bool isShown() const { return m_tray.isVisible(); }
    QString toolTip() const { return m_tray.toolTip(); }
    QMenu& menu() { return m_menu; }
    // How many times the icon was drawn (identical records draw nothing).
    int iconDraws() const { return m_iconDraws; }

signals:
    void cardToggleRequested();
    void heartbeatRequested();
    void speakerToggleRequested();
    void openRequested();
    void quitRequested();
    void cardPinned(bool pinned);

private:
    QSystemTrayIcon m_tray;
    QMenu m_menu;
    QAction* m_heartbeat = nullptr;
    QAction* m_speaker = nullptr;
    std::optional<live::State> m_state;
    QString m_name;
    bool m_hiddenByUser = false;
    int m_iconDraws = 0;
};

} // namespace amarel

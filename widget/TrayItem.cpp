// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/TrayItem.h"

#include "widget/TrayIconPainter.h"

namespace amarel {

// Builds the tray's menu. The speaker entry starts without text and gets its label in show once a
// state is known. Each entry only emits a signal for the owner to act on.
TrayItem::TrayItem(QObject* parent)
    : QObject(parent) {
    m_heartbeat = m_menu.addAction(qtTrId(live::heartbeatAction().key));
    m_speaker = m_menu.addAction(QString());
    m_menu.addSeparator();
    QAction* open = m_menu.addAction(qtTrId("widget.open"));
    QAction* pin = m_menu.addAction(qtTrId("widget.pin"));
    pin->setCheckable(true);
    connect(pin, &QAction::toggled, this, &TrayItem::cardPinned);
    QAction* hide = m_menu.addAction(qtTrId("widget.hide"));
    m_menu.addSeparator();
    QAction* quit = m_menu.addAction(qtTrId("widget.quit"));
    connect(quit, &QAction::triggered, this, &TrayItem::quitRequested);
    connect(m_heartbeat, &QAction::triggered, this, &TrayItem::heartbeatRequested);
    connect(m_speaker, &QAction::triggered, this, &TrayItem::speakerToggleRequested);
    connect(open, &QAction::triggered, this, &TrayItem::openRequested);
    connect(hide, &QAction::triggered, this, &TrayItem::hideUntilNextChange);
    m_tray.setContextMenu(&m_menu);
    connect(&m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a plain click toggles the card; other activation reasons, such as a
                // context-menu request, do nothing here.
                if (reason == QSystemTrayIcon::Trigger)
                    emit cardToggleRequested();
            });
}

void TrayItem::show(const QString& partnerName, const live::State& state) {
    const bool changed = !m_state || *m_state != state || m_name != partnerName;
    // An unchanged record stays hidden after the user hid it, and an icon already visible needs
    // nothing.
    if (!changed && (m_hiddenByUser || m_tray.isVisible()))
        return;
    if (changed) {
        m_hiddenByUser = false;
        // A new partner name alone keeps the drawn icon, so iconDraws counts only state changes.
        if (!m_state || *m_state != state) {
            m_tray.setIcon(live::trayIcon(state));
            ++m_iconDraws;
        }
        m_state = state;
        m_name = partnerName;
        m_tray.setToolTip(partnerName + QLatin1Char('\n') + live::statusLine(state));
        m_speaker->setText(qtTrId(live::speakerAction(state).key));
    }
    m_tray.show();
}

void TrayItem::clear() {
    m_tray.hide();
    // With no stored state, the next show counts as changed, so it redraws and shows.
    m_state.reset();
    m_name.clear();
    m_hiddenByUser = false;
}

void TrayItem::hideUntilNextChange() {
    // The record is kept, so show with the same record stays hidden.
    m_hiddenByUser = true;
    m_tray.hide();
}

} // namespace amarel

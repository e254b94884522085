// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/NetworkMonitor.h"

#include <QObject>

namespace amarel {

// Network path watching on QNetworkInformation (NetworkManager or GLib backend). Reports
// each change to Online reachability, and a change of transport medium while Online.
class QtNetworkMonitor final : public NetworkMonitor {
public:
    QtNetworkMonitor();
    // False when no backend could be loaded: the monitor then never reports.
    bool hasBackend() const { return m_hasBackend; }
    bool offline() const override;

private:
    // Receiver of the backend's signals; lives on the creating (main) thread, so reports
    // are queued onto it whichever thread the backend signals from.
    QObject m_context;
    bool m_hasBackend = false;
};

} // namespace amarel

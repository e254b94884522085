// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/QtNetworkMonitor.h"

#include <QLoggingCategory>
#include <QNetworkInformation>
#include <utility>

namespace amarel {

Q_LOGGING_CATEGORY(lcNetworkMonitor, "amarel.relay")

QtNetworkMonitor::QtNetworkMonitor() {
    // Reuses a backend already loaded in the process. Otherwise it asks for one that supports
    // reachability.
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info &&
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        info = QNetworkInformation::instance();
    if (!info) {
        // Static, so the message is logged once per process however many monitors are made.
        static bool logged = false;
        if (!std::exchange(logged, true))
            qCDebug(lcNetworkMonitor) << "no network information backend; path changes are not"
                                      << "reported";
        return;
    }
    // Without this flag, offline() never asks QNetworkInformation and always answers false.
    m_hasBackend = true;
    qCDebug(lcNetworkMonitor) << "network information backend" << info->backendName();

    // Queued, like a hop to the main queue: never re-entered from inside the backend.
    QObject::connect(
        info, &QNetworkInformation::reachabilityChanged, &m_context,
        [this](QNetworkInformation::Reachability reachability) {
            // Only a change to Online is reported; changes to any other reachability state produce
            // nothing.
            if (reachability == QNetworkInformation::Reachability::Online && onPathSatisfied)
                onPathSatisfied();
        },
        Qt::QueuedConnection);
    QObject::connect(
        info, &QNetworkInformation::transportMediumChanged, &m_context,
        [this, info](QNetworkInformation::TransportMedium) {
            // A medium change while still Online, such as Wi-Fi to Ethernet, counts as a new path.
            // Reachability is read when the queued call runs, not when the signal was sent.
            if (info->reachability() == QNetworkInformation::Reachability::Online &&
                onPathSatisfied)
                onPathSatisfied();
        },
        Qt::QueuedConnection);
}

bool QtNetworkMonitor::offline() const {
    // Only a definite Disconnected counts as offline. Having no backend, or reachability of
    // Unknown, Local or Site, returns false.
    const QNetworkInformation* info = m_hasBackend ? QNetworkInformation::instance() : nullptr;
    return info && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

std::unique_ptr<NetworkMonitor> NetworkMonitor::createDefault() {
    return std::make_unique<QtNetworkMonitor>();
}

} // namespace amarel

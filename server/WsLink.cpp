// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/WsLink.h"

#include "server/Admission.h"

namespace amarel {

// m_gone runs before the lease ends; a link that was never leased releases nothing.
WsLink::~WsLink() {
    if (m_gone)
        m_gone();
    if (m_admission)
        m_admission->release(m_peer);
}

void WsLink::lease(std::shared_ptr<Admission> admission, QHostAddress address) {
    m_admission = std::move(admission);
    m_peer = std::move(address);
}

} // namespace amarel

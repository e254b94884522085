// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/PanelMicModeService.h"

#include <QFile>
#include <QSaveFile>

namespace amarel {

PanelMicModeService::PanelMicModeService(QString filePath)
    : m_filePath(std::move(filePath)) {
    // A missing path, an unreadable file or content other than 0, 1 or 2 keeps the default mode 1.
    if (m_filePath.isEmpty())
        return;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    bool ok = false;
    const int mode = file.readAll().trimmed().toInt(&ok);
    if (ok && mode >= 0 && mode <= 2)
        m_mode = mode;
}

void PanelMicModeService::showPanel() {
    if (onShowPanel)
        onShowPanel();
}

void PanelMicModeService::setMode(int mode) {
    // Out-of-range and unchanged modes are ignored, so nothing is written when nothing changes.
    if (mode < 0 || mode > 2 || mode == m_mode)
        return;
    m_mode = mode;
    if (m_filePath.isEmpty())
        return;
    // QSaveFile replaces the target only on commit, so an interrupted write leaves the old mode on
    // disk. A failed open keeps the new mode in memory only.
    QSaveFile file(m_filePath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(mode));
        file.commit();
    }
}

} // namespace amarel

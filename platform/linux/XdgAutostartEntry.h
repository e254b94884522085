// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/AutostartEntry.h"

#include <QString>
#include <QStringList>

namespace amarel {

// An XDG autostart entry: `<autostart dir>/<name>.desktop`, which the desktop runs at login.
class XdgAutostartEntry final : public AutostartEntry {
public:
    // `arguments` follow the program name on the entry's Exec line.
    XdgAutostartEntry(QString autostartDir, QString name, QStringList arguments);

    bool exists() const override;
    bool write() override;
    bool remove() override;

    QString filePath() const;
    // The Exec value with its arguments quoted as desktop entries want; empty when an argument
    // cannot be written on one line.
    QString execLine() const;

private:
    QString m_dir;
    QString m_name;
    QStringList m_arguments;
};

} // namespace amarel

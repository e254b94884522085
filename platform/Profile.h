// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace amarel {

// Where every file of one running instance lives. By default the XDG directories
// ($XDG_CONFIG_HOME/amarel, $XDG_DATA_HOME/amarel); with a profile directory DIR, everything
// goes under DIR (DIR/config, DIR/data) so that two instances can run side by side.
class Profile {
public:
    // The XDG directories of the user.
    static Profile standard();
    // Everything under `directory` (made absolute).
    static Profile inDirectory(const QString& directory);

    // The profile of this process: standard() unless setCurrent() chose another.
    static const Profile& current();
    static void setCurrent(const Profile& profile);

    QString configDir() const { return m_configDir; }
    QString dataDir() const { return m_dataDir; }
    QString preferencesPath() const;
    // Empty for the standard profile, else the profile directory.
    QString directory() const { return m_directory; }
    // Distinguishes the secrets of instances that share one keyring.
    QString keychainService() const;

    // Creates the directories (mode 0700); false when one cannot be made.
    bool ensureDirectories() const;

private:
    QString m_directory;
    QString m_configDir;
    QString m_dataDir;
};

} // namespace amarel

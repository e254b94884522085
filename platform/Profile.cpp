// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace amarel {
namespace {

// The directory name shared by both config and data paths of the standard profile, and the
// keychain service name of the standard profile.
const QString appDirName = QStringLiteral("amarel");

// Built from standard() on first use; setCurrent() assigns into this one object, so a reference
// earlier returned by current() reads the new profile afterwards.
Profile& currentStorage() {
    static Profile profile = Profile::standard();
    return profile;
}

// mkpath also succeeds when the directory already exists, so the owner-only mode (0700) is applied
// to existing directories as well.
bool makePrivateDir(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

Profile Profile::standard() {
    Profile p;
    p.m_configDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                        .filePath(appDirName);
    p.m_dataDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                      .filePath(appDirName);
    return p;
}

Profile Profile::inDirectory(const QString& directory) {
    Profile p;
    // Relative paths resolve against the working directory and are cleaned, so "a/../b" from /w
    // gives "/w/b" and two spellings of one directory give one profile directory.
    p.m_directory = QDir::cleanPath(QDir(directory).absolutePath());
    p.m_configDir = QDir(p.m_directory).filePath(QStringLiteral("config"));
    p.m_dataDir = QDir(p.m_directory).filePath(QStringLiteral("data"));
    return p;
}

const Profile& Profile::current() {
    return currentStorage();
}

void Profile::setCurrent(const Profile& profile) {
    currentStorage() = profile;
}

QString Profile::preferencesPath() const {
    return QDir(m_configDir).filePath(QStringLiteral("preferences.json"));
}

// The standard profile gives "amarel"; a profile in /tmp/p gives "amarel (/tmp/p)".
QString Profile::keychainService() const {
    if (m_directory.isEmpty())
        return appDirName;
    return appDirName + QStringLiteral(" (") + m_directory + QLatin1Char(')');
}

// The profile directory is made first so that config and data are created inside an already
// private parent; the standard profile has none and skips this step.
bool Profile::ensureDirectories() const {
    if (!m_directory.isEmpty() && !makePrivateDir(m_directory))
        return false;
    return makePrivateDir(m_configDir) && makePrivateDir(m_dataDir);
}

} // namespace amarel

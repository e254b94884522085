// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/PrivateStoreFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace amarel {

namespace {

// SQLite gives its -wal and -shm files the mode of the database file, so creating that file
// 0600 (and narrowing an existing one) keeps all three private whatever the umask.
bool restrictToOwner(const QByteArray& file) {
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    for (const char* suffix : {"-wal", "-shm"})
        ::chmod((file + suffix).constData(), 0600); // absent most of the time
    return ok;
}

} // namespace

std::optional<QString> makeStoreFilePrivate(const QString& path) {
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    if (!dir.exists()) {
        // The folder holds private messages: readable by the owner only.
        if (!dir.mkpath(QStringLiteral(".")) ||
            !QFile::setPermissions(dir.absolutePath(),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QStringLiteral("cannot create the folder %1").arg(dir.absolutePath());
    }
    if (!restrictToOwner(path.toUtf8()))
        return QStringLiteral("cannot make %1 private to its owner").arg(path);
    return std::nullopt;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FileSecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace amarel {
namespace {
// Keeps named string secrets in one compact JSON object file. Each read, write and remove loads
// the whole file again, and write rewrites it whole through QSaveFile, so the file is replaced
// only on commit. The directory gets owner-only access and the file owner read and write. A file
// that cannot be read or parsed as an object counts as empty, so a write then leaves only the new
// entry.
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
}

FileSecretStore::FileSecretStore(QString filePath)
    : m_filePath(std::move(filePath)) {}

QJsonObject FileSecretStore::load() const {
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool FileSecretStore::save(const QJsonObject& items) {
    const QString dir = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    // The directory keeps execute for the owner so that its files can still be reached.
    QFile::setPermissions(dir, ownerOnly | QFile::ExeOwner);
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Restrict the temporary file before any secret is written into it; the rename keeps it.
    if (!file.setPermissions(ownerOnly))
        return false;
    if (file.write(QJsonDocument(items).toJson(QJsonDocument::Compact)) < 0)
        return false;
    return file.commit();
}

std::optional<QString> FileSecretStore::read(const QString& name) {
    const QJsonValue v = load().value(name);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

bool FileSecretStore::write(const QString& name, const QString& value) {
    QJsonObject items = load();
    items.insert(name, value);
    return save(items);
}

void FileSecretStore::remove(const QString& name) {
    QJsonObject items = load();
    if (!items.contains(name))
        return;
    items.remove(name);
    // Removing the last secret deletes the file rather than leaving an empty object behind.
    if (items.isEmpty())
        QFile::remove(m_filePath);
    else
        save(items);
}

bool FileSecretStore::isEmpty() {
    return load().isEmpty();
}

} // namespace amarel

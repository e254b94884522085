// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/BundleInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace amarel {

// Loads a bundle directory's "info.json" into a JSON object once, at construction, and answers key
// lookups and resource paths from it. main() builds one shared instance on first call, from the
// directory that defaultDirectory() picks. A missing or unreadable file, or one whose top level is
// not an object, leaves the object empty, so every lookup then yields Undefined.
BundleInfo::BundleInfo(QString directory)
    : m_directory(std::move(directory)) {
    QFile file(QDir(m_directory).filePath(QStringLiteral("info.json")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (doc.isObject())
        m_info = doc.object();
}

QJsonValue BundleInfo::value(const QString& key) const {
    return m_info.contains(key) ? m_info.value(key) : QJsonValue(QJsonValue::Undefined);
}

QString BundleInfo::resourcePath(const QString& fileName) const {
    return QDir(m_directory).filePath(fileName);
}

QString BundleInfo::defaultDirectory() {
    const QString fromEnv = qEnvironmentVariable("AMAREL_BUNDLE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // The copy installed beside the executable is used only when its info.json exists, and it is
    // not tried at all before an application instance exists.
    if (QCoreApplication::instance()) {
        const QString installed = QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("../share/amarel"));
        if (QFile::exists(QDir(installed).filePath(QStringLiteral("info.json"))))
            return QDir::cleanPath(installed);
    }
    return QStringLiteral(AMAREL_BUILD_BUNDLE_DIR);
}

const BundleInfo& BundleInfo::main() {
    static const BundleInfo info(defaultDirectory());
    return info;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace amarel {

// The application's information dictionary ("info.json") and its resources, read from one
// bundle directory. Keys: "AmarelServerURL", "AmarelPTTEnabled", "AmarelPlaceholderHost",
// "CFBundleShortVersionString", "CFBundleVersion".
class BundleInfo {
public:
    explicit BundleInfo(QString directory);

    // Undefined when the key is absent or the file is missing or unreadable.
    QJsonValue value(const QString& key) const;
    // Path of a resource file in the bundle (it may not exist).
    QString resourcePath(const QString& fileName) const;
    QString directory() const { return m_directory; }

    // The bundle of this process: $AMAREL_BUNDLE_DIR when set, else the directory
    // installed beside the executable (../share/amarel), else the build tree's bundle.
    static const BundleInfo& main();
    static QString defaultDirectory();

private:
    QString m_directory;
    QJsonObject m_info;
};

} // namespace amarel

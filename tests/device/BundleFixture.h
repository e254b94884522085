// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/BundleInfo.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

// A bundle directory whose info.json holds `info`.
struct BundleFixture {
    // Declared before info, so the directory exists while info is built and is removed only after
    // info is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<amarel::BundleInfo> info;

    // The file is closed before BundleInfo is given the directory, so the JSON is already on disk;
    // if the open fails, no info.json is written at all.
    explicit BundleFixture(const QJsonObject& values) {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("info.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(values).toJson());
        file.close();
        info = std::make_unique<amarel::BundleInfo>(dir.path());
    }
    static QJsonObject enabled() {
        return {{QStringLiteral("AmarelPTTEnabled"), QStringLiteral("YES")}};
    }
    static QJsonObject disabled() {
        return {{QStringLiteral("AmarelPTTEnabled"), QStringLiteral("NO")}};
    }
};

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/SecretStore.h"

#include <QJsonObject>

namespace amarel {

// Secrets in one JSON file that only the user can read or write (mode 0600, directory 0700).
// The fallback where no keyring answers.
class FileSecretStore final : public SecretStore {
public:
    explicit FileSecretStore(QString filePath);

    std::optional<QString> read(const QString& name) override;
    bool write(const QString& name, const QString& value) override;
    void remove(const QString& name) override;
    bool isInKeyring() const override { return false; }

    QString filePath() const { return m_filePath; }
    bool isEmpty();

private:
    QJsonObject load() const;
    bool save(const QJsonObject& items);

    QString m_filePath;
};

} // namespace amarel

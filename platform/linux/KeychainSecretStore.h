// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/FileSecretStore.h"
#include "platform/SecretStore.h"

#include <QString>
#include <chrono>
#include <future>
#include <memory>

namespace amarel {

// The Secret Service (GNOME Keyring, KWallet, KeePassXC) through QtKeychain. The jobs run on
// a worker thread, so waiting for an answer never re-enters the caller's event loop. When no
// keyring answers, items go to a file of the profile that only the user can read; an item found
// there is moved into the keyring once one answers.
class KeychainSecretStore final : public SecretStore {
public:
    KeychainSecretStore(QString service, QString fallbackFilePath,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~KeychainSecretStore() override;

    std::optional<QString> read(const QString& name) override;
    bool write(const QString& name, const QString& value) override;
    void remove(const QString& name) override;
    bool isInKeyring() const override { return m_inKeyring; }
    bool lastReadFailed() const override { return m_lastReadFailed; }

private:
    enum class Outcome { ok, notFound, unavailable };
    struct Result {
        Outcome outcome = Outcome::unavailable;
        QString value;
    };
    enum class Operation { read, write, remove };
    Result run(Operation operation, const QString& name, const QString& value = {});

    QString m_service;
    FileSecretStore m_fallback;
    std::chrono::milliseconds m_timeout;
    bool m_inKeyring;
    bool m_lastReadFailed = false;
    // A call the keyring has not answered yet: its jobs run one at a time, so until it
    // answers every later call would wait out the timeout too.
    std::future<Result> m_unanswered;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/FileSecretStore.h"
#include "platform/SecretStore.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace amarel {

// The Secret Service (GNOME Keyring, KWallet, KeePassXC) through QtKeychain. The jobs run on
// a worker thread, so waiting for an answer never re-enters the caller's event loop. When no
// keyring answers, items go to a file of the profile that only the user can read; an item found
// there is moved into the keyring once one answers. writeLater() does not wait: its answer, or
// the file after the timeout, comes through the main thread's event loop (where the store lives).
class KeychainSecretStore final : public SecretStore {
public:
    KeychainSecretStore(QString service, QString fallbackFilePath,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~KeychainSecretStore() override;

    std::optional<QString> read(const QString& name) override;
    bool write(const QString& name, const QString& value) override;
    void writeLater(const QString& name, const QString& value,
                    std::function<void(bool stored)> done) override;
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
    // Starts the job on the keyring's thread; `finished` runs there.
    static void start(const QString& service, Operation operation, const QString& name,
                      const QString& value, std::function<void(Result)> finished);
    struct Later;
    void answered(const std::shared_ptr<Later>& later, Outcome outcome);
    void timedOut(const std::shared_ptr<Later>& later);
    void settle(Later& later, bool stored);
    // The keyring is asked nothing while a write waits for it: a call would queue behind it.
    void bypassed(const QString& name);
    void dropStale();

    QString m_service;
    FileSecretStore m_fallback;
    std::chrono::milliseconds m_timeout;
    bool m_inKeyring;
    bool m_lastReadFailed = false;
    // A call the keyring has not answered yet: its jobs run one at a time, so until it
    // answers every later call would wait out the timeout too.
    std::future<Result> m_unanswered;
    // The writes in flight whose value is still the item's, by name.
    QHash<QString, std::shared_ptr<Later>> m_pending;
    // Writes the keyring has not answered yet.
    int m_inFlight = 0;
    // Items changed while a write was in flight without asking the keyring: what it holds of
    // them is out of date and goes once it answers.
    QSet<QString> m_stale;
    // Answers from the keyring's thread reach the store only while this lives.
    std::shared_ptr<int> m_life = std::make_shared<int>();
    // The timeouts of writes in flight, on the store's thread.
    std::unique_ptr<QObject> m_timers = std::make_unique<QObject>();
};

} // namespace amarel

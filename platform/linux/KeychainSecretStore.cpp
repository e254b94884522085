// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/KeychainSecretStore.h"

#include "platform/Profile.h"

#include <QDir>
#include <QLoggingCategory>
#include <QThread>
#include <future>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcSecrets, "amarel.platform.secrets")

namespace amarel {
namespace {

// QtKeychain runs its jobs one at a time through a process-wide executor that lives on the
// thread that first used it, so every job of the process goes through one thread that lives
// as long as the process.
struct KeychainThread {
    KeychainThread() {
        thread.setObjectName(QStringLiteral("amarel.keychain"));
        context.moveToThread(&thread);
        thread.start();
    }
    ~KeychainThread() {
        thread.quit();
        thread.wait();
    }
    QThread thread;
    QObject context;
};

QObject* keychainContext() {
    static KeychainThread keychain;
    return &keychain.context;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, QString fallbackFilePath,
                                         std::chrono::milliseconds timeout)
    : m_service(std::move(service))
    , m_fallback(std::move(fallbackFilePath))
    , m_timeout(timeout)
    , m_inKeyring(m_fallback.isEmpty()) {}

KeychainSecretStore::~KeychainSecretStore() = default;

KeychainSecretStore::Result KeychainSecretStore::run(Operation operation, const QString& name,
                                                     const QString& value) {
    if (m_unanswered.valid()) {
        if (m_unanswered.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return {};
        m_unanswered = {};
    }
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    const QString service = m_service;
    // The job lives and finishes on the worker thread; the promise outlives a timed-out wait.
    QMetaObject::invokeMethod(
        keychainContext(),
        [promise, operation, service, name, value] {
            QKeychain::Job* job = nullptr;
            switch (operation) {
            case Operation::read:
                job = new QKeychain::ReadPasswordJob(service);
                break;
            case Operation::write: {
                auto* write = new QKeychain::WritePasswordJob(service);
                write->setTextData(value);
                job = write;
                break;
            }
            case Operation::remove:
                job = new QKeychain::DeletePasswordJob(service);
                break;
            }
            job->setAutoDelete(true);
            job->setInsecureFallback(false);
            job->setKey(name);
            QObject::connect(
                job, &QKeychain::Job::finished, [promise, operation](QKeychain::Job* j) {
                    Result result;
                    switch (j->error()) {
                    case QKeychain::NoError:
                        result.outcome = Outcome::ok;
                        if (operation == Operation::read)
                            result.value = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
                        break;
                    case QKeychain::EntryNotFound:
                        result.outcome = Outcome::notFound;
                        break;
                    default:
                        qCInfo(lcSecrets) << "keyring unavailable:" << j->errorString();
                        result.outcome = Outcome::unavailable;
                        break;
                    }
                    promise->set_value(result);
                });
            job->start();
        },
        Qt::QueuedConnection);
    if (future.wait_for(m_timeout) != std::future_status::ready) {
        qCInfo(lcSecrets) << "keyring did not answer in time; the file is used until it does";
        m_unanswered = std::move(future);
        return {};
    }
    return future.get();
}

std::optional<QString> KeychainSecretStore::read(const QString& name) {
    const Result result = run(Operation::read, name);
    m_lastReadFailed = false;
    if (result.outcome == Outcome::ok) {
        m_inKeyring = true;
        return result.value;
    }
    std::optional<QString> fromFile = m_fallback.read(name);
    if (result.outcome == Outcome::unavailable) {
        m_inKeyring = false;
        m_lastReadFailed = !fromFile;
        return fromFile;
    }
    // The keyring answers: an item left in the file by an earlier fallback moves into it.
    if (fromFile) {
        m_inKeyring = run(Operation::write, name, *fromFile).outcome == Outcome::ok;
        if (m_inKeyring)
            m_fallback.remove(name);
    } else {
        m_inKeyring = true;
    }
    return fromFile;
}

bool KeychainSecretStore::write(const QString& name, const QString& value) {
    if (run(Operation::write, name, value).outcome == Outcome::ok) {
        m_inKeyring = true;
        m_fallback.remove(name);
        return true;
    }
    m_inKeyring = false;
    return m_fallback.write(name, value);
}

void KeychainSecretStore::remove(const QString& name) {
    run(Operation::remove, name);
    m_fallback.remove(name);
}

std::unique_ptr<SecretStore> SecretStore::createDefault(const Profile& profile) {
    return std::make_unique<KeychainSecretStore>(
        profile.keychainService(),
        QDir(profile.dataDir()).filePath(QStringLiteral("secrets.json")));
}

} // namespace amarel

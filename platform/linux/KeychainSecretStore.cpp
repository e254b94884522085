// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/KeychainSecretStore.h"

#include "platform/Profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <future>
#include <qt6keychain/keychain.h>
#include <utility>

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

struct KeychainSecretStore::Later {
    QString name;
    QString value;
    std::function<void(bool stored)> done;
    bool settled = false;
};

void KeychainSecretStore::start(const QString& service, Operation operation, const QString& name,
                                const QString& value, std::function<void(Result)> finished) {
    // The job lives and finishes on the worker thread.
    QMetaObject::invokeMethod(
        keychainContext(),
        [finished = std::move(finished), operation, service, name, value] {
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
                job, &QKeychain::Job::finished, [finished, operation](QKeychain::Job* j) {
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
                    if (finished)
                        finished(result);
                });
            job->start();
        },
        Qt::QueuedConnection);
}

KeychainSecretStore::Result KeychainSecretStore::run(Operation operation, const QString& name,
                                                     const QString& value) {
    if (m_inFlight > 0)
        return {};
    if (m_unanswered.valid()) {
        if (m_unanswered.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return {};
        m_unanswered = {};
    }
    // The promise outlives a timed-out wait.
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    start(m_service, operation, name, value,
          [promise](const Result& result) { promise->set_value(result); });
    if (future.wait_for(m_timeout) != std::future_status::ready) {
        qCInfo(lcSecrets) << "keyring did not answer in time; the file is used until it does";
        m_unanswered = std::move(future);
        return {};
    }
    return future.get();
}

void KeychainSecretStore::writeLater(const QString& name, const QString& value,
                                     std::function<void(bool stored)> done) {
    auto later = std::make_shared<Later>(Later{name, value, std::move(done)});
    // What the keyring holds of the item is replaced by this write, queued behind the others.
    m_pending.insert(name, later);
    m_stale.remove(name);
    ++m_inFlight;
    const std::weak_ptr<int> life = m_life;
    start(m_service, Operation::write, name, value, [this, life, later](const Result& result) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, life, later, outcome = result.outcome] {
                if (life.lock())
                    answered(later, outcome);
            },
            Qt::QueuedConnection);
    });
    QTimer::singleShot(m_timeout, m_timers.get(), [this, later] { timedOut(later); });
}

void KeychainSecretStore::answered(const std::shared_ptr<Later>& later, Outcome outcome) {
    --m_inFlight;
    const bool current = m_pending.value(later->name) == later;
    if (outcome == Outcome::ok) {
        m_inKeyring = true;
        if (current) {
            // Also the copy the timeout left there.
            m_fallback.remove(later->name);
            m_pending.remove(later->name);
        }
        settle(*later, true);
    } else {
        if (current) {
            m_pending.remove(later->name);
            if (!later->settled) {
                m_inKeyring = false;
                settle(*later, m_fallback.write(later->name, later->value));
            }
        }
        // One replaced meanwhile: what replaced it answers for the item.
        settle(*later, true);
    }
    if (m_inFlight == 0)
        dropStale();
}

void KeychainSecretStore::timedOut(const std::shared_ptr<Later>& later) {
    if (later->settled)
        return;
    if (m_pending.value(later->name) != later) {
        settle(*later, true);
        return;
    }
    // The item stays readable from the file while the keyring may still be asking for a
    // password; once it answers, the copy in the file goes.
    qCInfo(lcSecrets) << "keyring did not answer in time; the file keeps the item until it does";
    m_inKeyring = false;
    settle(*later, m_fallback.write(later->name, later->value));
}

void KeychainSecretStore::settle(Later& later, bool stored) {
    if (std::exchange(later.settled, true))
        return;
    if (later.done)
        later.done(stored);
}

void KeychainSecretStore::bypassed(const QString& name) {
    m_pending.remove(name);
    if (m_inFlight > 0)
        m_stale.insert(name);
}

void KeychainSecretStore::dropStale() {
    // The file holds what is current of these; what the keyring holds goes (an item still in
    // the file moves back into the keyring at its next read).
    for (const QString& name : std::exchange(m_stale, {}))
        start(m_service, Operation::remove, name, {}, nullptr);
}

std::optional<QString> KeychainSecretStore::read(const QString& name) {
    if (const auto it = m_pending.constFind(name); it != m_pending.constEnd()) {
        m_lastReadFailed = false;
        return (*it)->value;
    }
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
    bypassed(name);
    if (run(Operation::write, name, value).outcome == Outcome::ok) {
        m_inKeyring = true;
        m_fallback.remove(name);
        return true;
    }
    m_inKeyring = false;
    return m_fallback.write(name, value);
}

void KeychainSecretStore::remove(const QString& name) {
    bypassed(name);
    run(Operation::remove, name);
    m_fallback.remove(name);
}

std::unique_ptr<SecretStore> SecretStore::createDefault(const Profile& profile) {
    return std::make_unique<KeychainSecretStore>(
        profile.keychainService(),
        QDir(profile.dataDir()).filePath(QStringLiteral("secrets.json")));
}

} // namespace amarel

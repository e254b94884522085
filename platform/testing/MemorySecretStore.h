// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QList>
#include <utility>

namespace amarel {

// Secrets in memory. `failWrites` makes every write fail, as a store that takes nothing;
// `unavailable` makes every read fail, as a locked keyring that does not answer; `holdWrites`
// keeps each writeLater() waiting, as a keyring that shows its password dialog, until answer().
class MemorySecretStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& name) override {
        ++reads;
        for (auto it = held.crbegin(); it != held.crend(); ++it) {
            if (it->name == name && it->current)
                return it->value;
        }
        if (unavailable)
            return std::nullopt;
        const auto it = items.constFind(name);
        if (it == items.constEnd())
            return std::nullopt;
        return *it;
    }
    bool write(const QString& name, const QString& value) override {
        supersede(name);
        if (failWrites)
            return false;
        items.insert(name, value);
        return true;
    }
    void writeLater(const QString& name, const QString& value,
                    std::function<void(bool stored)> done) override {
        if (!holdWrites) {
            SecretStore::writeLater(name, value, std::move(done));
            return;
        }
        supersede(name);
        held.append({name, value, std::move(done), true});
    }
    void remove(const QString& name) override {
        supersede(name);
        items.remove(name);
    }
    // Answers the oldest held write: `stored` false as a store that could keep it nowhere.
    // One removed or written again meanwhile is not stored, whatever the answer.
    void answer(bool stored) {
        Held write = held.takeFirst();
        if (stored && write.current)
            items.insert(write.name, write.value);
        if (write.done)
            write.done(stored);
    }
    bool isInKeyring() const override { return inKeyring; }
    bool lastReadFailed() const override { return unavailable; }

    struct Held {
        QString name;
        QString value;
        std::function<void(bool stored)> done;
        bool current;
    };

    QHash<QString, QString> items;
    QList<Held> held;
    bool holdWrites = false;
    bool failWrites = false;
    bool unavailable = false;
    bool inKeyring = true;
    int reads = 0;

private:
    void supersede(const QString& name) {
        for (Held& write : held) {
            if (write.name == name)
                write.current = false;
        }
    }
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/SecretStore.h"

#include <QHash>

namespace amarel {

// Secrets in memory. `failWrites` makes every write fail, as a store that takes nothing;
// `unavailable` makes every read fail, as a locked keyring that does not answer.
class MemorySecretStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& name) override {
        ++reads;
        if (unavailable)
            return std::nullopt;
        const auto it = items.constFind(name);
        if (it == items.constEnd())
            return std::nullopt;
        return *it;
    }
    bool write(const QString& name, const QString& value) override {
        if (failWrites)
            return false;
        items.insert(name, value);
        return true;
    }
    void remove(const QString& name) override { items.remove(name); }
    bool isInKeyring() const override { return inKeyring; }
    bool lastReadFailed() const override { return unavailable; }

    QHash<QString, QString> items;
    bool failWrites = false;
    bool unavailable = false;
    bool inKeyring = true;
    int reads = 0;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SecretStore.h"

#include "platform/Preferences.h"

namespace amarel {

// This base version writes synchronously and calls `done` before returning; an empty `done` is
// skipped.
void SecretStore::writeLater(const QString& name, const QString& value,
                             std::function<void(bool stored)> done) {
    const bool stored = write(name, value);
    if (done)
        done(stored);
}

// Falls back to a secret left in the preferences, copies it into the store and removes it from the
// preferences only when that write succeeds; either way the preference value is returned.
std::optional<QString> readSecretMigrating(SecretStore& store, Preferences& prefs,
                                           const QString& name) {
    if (std::optional<QString> stored = store.read(name))
        return stored;
    const std::optional<QString> left = prefs.string(name);
    if (!left)
        return std::nullopt;
    if (store.write(name, *left))
        prefs.remove(name);
    return left;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace amarel {

class Preferences;
class Profile;

// The secure credential store: named text items readable only by this user. Calls block
// briefly until the store has answered. Values are never logged.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Nothing when the item is absent or cannot be read.
    virtual std::optional<QString> read(const QString& name) = 0;
    // False when the item could be stored nowhere.
    virtual bool write(const QString& name, const QString& value) = 0;
    // The same without waiting, for a keyring that may first ask for a password: `done` gets
    // what write() would return, later on this thread, and never once the store is gone. Until
    // then read() gives `value`; a remove() or write() of the item meanwhile wins over it. By
    // default a write() followed at once by `done`.
    virtual void writeLater(const QString& name, const QString& value,
                            std::function<void(bool stored)> done);
    virtual void remove(const QString& name) = 0;
    // False while the items live in the fallback file because no keyring answered (the
    // settings screen says so).
    virtual bool isInKeyring() const = 0;
    // True when the last read() gave nothing because the store did not answer (a locked or
    // unresponsive keyring) rather than because the item is absent.
    virtual bool lastReadFailed() const { return false; }

    // The Secret Service through QtKeychain, with a private file of the profile as fallback.
    static std::unique_ptr<SecretStore> createDefault(const Profile& profile);
};

// Reads the item `name`; when the store has none but the preferences still hold a string
// under the same key (left by an earlier installation), that string is the value: it is
// moved into the store and removed from the preferences (only once the store took it).
std::optional<QString> readSecretMigrating(SecretStore& store, Preferences& prefs,
                                           const QString& name);

} // namespace amarel

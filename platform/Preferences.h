// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace amarel {

// The key-value preferences store: one JSON object in a file, rewritten atomically after
// every change. JSON keeps the type of each value, so a Boolean stored as the string "false"
// stays a string and typed reads can tell it from a Boolean.
class Preferences {
public:
    explicit Preferences(QString filePath);

    // Undefined when absent.
    QJsonValue value(const QString& key) const;
    bool contains(const QString& key) const { return m_values.contains(key); }

    // Typed reads: a value of any other type counts as absent.
    std::optional<QString> string(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    // A JSON number without a fraction, in the 64-bit range.
    std::optional<qint64> integer(const QString& key) const;
    // The plain Boolean read: true only for a stored Boolean true.
    bool flag(const QString& key) const { return boolean(key).value_or(false); }

    void setValue(const QString& key, const QJsonValue& value);
    void setString(const QString& key, const QString& value) { setValue(key, value); }
    void setBoolean(const QString& key, bool value) { setValue(key, value); }
    void setInteger(const QString& key, qint64 value) { setValue(key, value); }
    void remove(const QString& key);

    QString filePath() const { return m_filePath; }
    // Where an unreadable file found at start-up was moved, empty when none was.
    QString movedAsidePath() const { return m_movedAside; }
    // False when the last write failed (the file then keeps its previous content).
    bool lastWriteSucceeded() const { return m_lastWriteOk; }
    // The file exists but could neither be read nor moved aside: this run uses defaults and
    // its changes, in memory only; the file is never written.
    bool unreadable() const { return m_unreadable; }

private:
    void load();
    void write();

    QString m_filePath;
    QJsonObject m_values;
    QString m_movedAside;
    bool m_lastWriteOk = true;
    bool m_unreadable = false;
};

} // namespace amarel

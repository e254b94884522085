// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <cmath>

Q_LOGGING_CATEGORY(lcPrefs, "amarel.platform.prefs")

namespace amarel {

Preferences::Preferences(QString filePath)
    : m_filePath(std::move(filePath)) {
    load();
}

void Preferences::load() {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Not bad content but no access (another user's file, no descriptors left): the
        // pairing in it is still good, so nothing may be written over it.
        m_unreadable = true;
        qCWarning(lcPrefs) << "cannot open the preferences file:" << file.errorString()
                           << "- running on defaults and not writing it";
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (doc.isObject()) {
        m_values = doc.object();
        return;
    }
    // Starting empty would let the next write destroy the pairing stored in it: keep the
    // unreadable file beside the new one instead.
    const QString aside =
        m_filePath + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmss"));
    if (QFile::rename(m_filePath, aside)) {
        m_movedAside = aside;
        qCWarning(lcPrefs) << "unreadable preferences file moved aside";
        return;
    }
    m_unreadable = true;
    qCWarning(lcPrefs) << "unreadable preferences file could not be moved aside; running on "
                          "defaults and not writing it";
}

QJsonValue Preferences::value(const QString& key) const {
    return m_values.contains(key) ? m_values.value(key) : QJsonValue(QJsonValue::Undefined);
}

std::optional<QString> Preferences::string(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<bool> Preferences::boolean(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> Preferences::integer(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    // Qt keeps integers written as integers exactly; a number read back from the file
    // without a fraction is an integer too.
    const QVariant variant = v.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return qint64(d);
}

void Preferences::setValue(const QString& key, const QJsonValue& value) {
    if (value.isUndefined()) {
        remove(key);
        return;
    }
    m_values.insert(key, value);
    write();
}

void Preferences::remove(const QString& key) {
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    write();
}

void Preferences::write() {
    // Changes of this run stay in memory.
    if (m_unreadable) {
        m_lastWriteOk = false;
        return;
    }
    const QFileInfo info(m_filePath);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(m_filePath);
    m_lastWriteOk = file.open(QIODevice::WriteOnly) &&
                    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented)) >= 0 &&
                    file.commit();
    if (!m_lastWriteOk)
        qCWarning(lcPrefs) << "cannot write the preferences file:" << file.errorString();
}

} // namespace amarel

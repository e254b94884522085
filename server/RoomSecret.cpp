// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/RoomSecret.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace amarel {

QByteArray secretDigest(QByteArrayView secret) {
    return QCryptographicHash::hash(QByteArray(secret.data(), secret.size()).toLower(),
                                    QCryptographicHash::Sha256);
}

bool digestsEqual(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString roomTag(const QString& code) {
    // Keyed with a secret of this process: a plain digest of a short code can be reversed by
    // trying every likely code.
    static const QByteArray key = [] {
        quint32 words[8];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char*>(words), sizeof words);
    }();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(code.toUtf8(), key, QCryptographicHash::Sha256)
            .toHex()
            .left(8));
}

} // namespace amarel

#include "server/RoomSecret.h"

#include <QCryptographicHash>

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
    return QString::fromLatin1(
        QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

} // namespace amarel

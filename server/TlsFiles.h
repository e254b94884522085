#pragma once

#include <QSslConfiguration>
#include <QString>
#include <optional>

namespace amarel {

// The certificate chain and private key of a wss:// listener, read from PEM files.
struct TlsFiles {
    QString certificatePath;
    QString keyPath;

    bool isSet() const { return !certificatePath.isEmpty() || !keyPath.isEmpty(); }

    // A server configuration, or nothing with what was wrong in `error`: an unreadable file, no
    // certificate, no private key (a passphrase-protected key counts as none), or a key that
    // does not belong to the first certificate.
    std::optional<QSslConfiguration> load(QString* error) const;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <boost/asio/ssl/context.hpp>
#include <memory>

namespace amarel {

// The certificate chain and private key of a wss:// listener, read from PEM files.
struct TlsFiles {
    QString certificatePath;
    QString keyPath;

    bool isSet() const { return !certificatePath.isEmpty() || !keyPath.isEmpty(); }

    // A server context, or nothing with what was wrong in `error`: an unreadable file, no
    // certificate, no private key (a passphrase-protected key counts as none), or a key that
    // does not belong to the first certificate.
    std::shared_ptr<boost::asio::ssl::context> load(QString* error) const;
};

} // namespace amarel

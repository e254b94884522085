// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/TlsFiles.h"

#include <QFile>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <optional>

namespace amarel {
namespace {

namespace ssl = boost::asio::ssl;

// `error` must not be null; load() points it at a local string when the caller passes none.
std::optional<QByteArray> readFile(const QString& path, const char* what, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the TLS %1 %2: %3")
                     .arg(QLatin1String(what), path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

// Checked up front, with plain messages, rather than at the first handshake.
bool checkPair(const QByteArray& certPem, const QByteArray& keyPem, QString* error) {
    using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
    // The BIO reads straight from the QByteArray's memory, which outlives it as a parameter of
    // this function.
    Bio keyBio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())), &BIO_free);
    // An empty passphrase callback: a protected key fails instead of prompting on the terminal.
    auto noPassphrase = [](char*, int, int, void*) { return 0; };
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, noPassphrase, nullptr), &EVP_PKEY_free);
    if (!key) {
        *error = QStringLiteral("the TLS key file holds no PEM private key (or it needs a "
                                "passphrase)");
        return false;
    }
    Bio certBio(BIO_new_mem_buf(certPem.constData(), int(certPem.size())), &BIO_free);
    // Only the first certificate of the file is read, so it is the one the key is checked against.
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr), &X509_free);
    if (!cert) {
        *error = QStringLiteral("the TLS certificate file holds no PEM certificate");
        return false;
    }
    if (X509_check_private_key(cert.get(), key.get()) != 1) {
        *error = QStringLiteral("the TLS key does not belong to the certificate");
        return false;
    }
    return true;
}

} // namespace

// Redirecting `error` lets every helper write to it without a null check.
std::shared_ptr<ssl::context> TlsFiles::load(QString* error) const {
    QString ignored;
    if (!error)
        error = &ignored;
    // A single path set makes isSet() true but is refused here.
    if (certificatePath.isEmpty() || keyPath.isEmpty()) {
        *error = QStringLiteral("--tls-cert and --tls-key go together");
        return nullptr;
    }
    const std::optional<QByteArray> certPem = readFile(certificatePath, "certificate", error);
    if (!certPem)
        return nullptr;
    const std::optional<QByteArray> keyPem = readFile(keyPath, "key", error);
    if (!keyPem)
        return nullptr;
    if (!checkPair(*certPem, *keyPem, error))
        return nullptr;
    // The options leave TLS 1.2 and later: SSLv2, SSLv3, TLS 1.0 and TLS 1.1 are switched off.
    auto context = std::make_shared<ssl::context>(ssl::context::tls_server);
    boost::system::error_code ec;
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                             ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                             ssl::context::no_tlsv1_1 | ssl::context::single_dh_use,
                         ec);
    // Each step runs only if the one before it succeeded, so `ec` holds the first failure.
    if (!ec)
        context->use_certificate_chain(boost::asio::buffer(certPem->data(), certPem->size()), ec);
    if (!ec)
        context->use_private_key(boost::asio::buffer(keyPem->data(), keyPem->size()),
                                 ssl::context::pem, ec);
    if (ec) {
        *error = QStringLiteral("the TLS certificate or key cannot be used: ") +
                 QString::fromStdString(ec.message());
        return nullptr;
    }
    // Clients are not asked for certificates.
    context->set_verify_mode(ssl::verify_none);
    return context;
}

} // namespace amarel

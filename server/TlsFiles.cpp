#include "server/TlsFiles.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace amarel {
namespace {

std::optional<QByteArray> readFile(const QString& path, const char* what, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the TLS %1 %2: %3")
                     .arg(QLatin1String(what), path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

// Qt's key object needs the algorithm up front; OpenSSL reads any PEM private key and can tell
// whether it belongs to the certificate, which Qt would only find out at the first handshake.
std::optional<QSsl::KeyAlgorithm> checkPair(const QByteArray& certPem, const QByteArray& keyPem,
                                            QString* error) {
    using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
    Bio keyBio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())), &BIO_free);
    // An empty passphrase callback: a protected key fails instead of prompting on the terminal.
    auto noPassphrase = [](char*, int, int, void*) { return 0; };
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, noPassphrase, nullptr), &EVP_PKEY_free);
    if (!key) {
        *error = QStringLiteral("the TLS key file holds no PEM private key (or it needs a "
                                "passphrase)");
        return std::nullopt;
    }
    Bio certBio(BIO_new_mem_buf(certPem.constData(), int(certPem.size())), &BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr), &X509_free);
    if (!cert) {
        *error = QStringLiteral("the TLS certificate file holds no PEM certificate");
        return std::nullopt;
    }
    if (X509_check_private_key(cert.get(), key.get()) != 1) {
        *error = QStringLiteral("the TLS key does not belong to the certificate");
        return std::nullopt;
    }
    switch (EVP_PKEY_get_base_id(key.get())) {
    case EVP_PKEY_RSA:
        return QSsl::Rsa;
    case EVP_PKEY_EC:
        return QSsl::Ec;
    case EVP_PKEY_DSA:
        return QSsl::Dsa;
    default:
        *error = QStringLiteral("the TLS key is of a kind the relay cannot use (use RSA or EC)");
        return std::nullopt;
    }
}

} // namespace

std::optional<QSslConfiguration> TlsFiles::load(QString* error) const {
    QString ignored;
    if (!error)
        error = &ignored;
    if (certificatePath.isEmpty() || keyPath.isEmpty()) {
        *error = QStringLiteral("--tls-cert and --tls-key go together");
        return std::nullopt;
    }
    if (!QSslSocket::supportsSsl()) {
        *error = QStringLiteral("TLS is not available: Qt finds no OpenSSL backend");
        return std::nullopt;
    }
    const std::optional<QByteArray> certPem = readFile(certificatePath, "certificate", error);
    if (!certPem)
        return std::nullopt;
    const std::optional<QByteArray> keyPem = readFile(keyPath, "key", error);
    if (!keyPem)
        return std::nullopt;
    const std::optional<QSsl::KeyAlgorithm> algorithm = checkPair(*certPem, *keyPem, error);
    if (!algorithm)
        return std::nullopt;
    const QList<QSslCertificate> chain = QSslCertificate::fromData(*certPem, QSsl::Pem);
    const QSslKey key(*keyPem, *algorithm, QSsl::Pem, QSsl::PrivateKey);
    if (chain.isEmpty() || key.isNull()) {
        *error = QStringLiteral("the TLS certificate or key cannot be used");
        return std::nullopt;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    return config;
}

} // namespace amarel

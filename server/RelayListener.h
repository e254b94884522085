#pragma once

#include <QSslConfiguration>
#include <QTcpServer>
#include <optional>

namespace amarel {

// The listening socket. With a TLS configuration each accepted connection is a QSslSocket
// whose server handshake has begun; what the relay reads from it is already decrypted.
class RelayListener : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

    // Applies to connections accepted from now on; those already open keep theirs.
    void setTlsConfiguration(std::optional<QSslConfiguration> config) { m_tls = std::move(config); }
    bool isSecure() const { return m_tls.has_value(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::optional<QSslConfiguration> m_tls;
};

} // namespace amarel

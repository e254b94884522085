#include "server/RelayListener.h"

#include <QSslSocket>

namespace amarel {

void RelayListener::incomingConnection(qintptr descriptor) {
    if (!m_tls) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSslConfiguration(*m_tls);
    // A failed handshake ends in a disconnect, which the relay handles like any other.
    socket->startServerEncryption();
    addPendingConnection(socket);
}

} // namespace amarel

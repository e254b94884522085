#include "server/WriteFlusher.h"

#include <QAbstractSocket>

namespace amarel {

void WriteFlusher::schedule(QAbstractSocket* socket) {
    m_sockets.append(socket);
    if (m_posted)
        return;
    m_posted = true;
    // A posted call runs when the loop has handled what was ready, just before it waits.
    QMetaObject::invokeMethod(this, &WriteFlusher::run, Qt::QueuedConnection);
}

void WriteFlusher::run() {
    // Flushing may make sessions queue more, which schedules another run.
    m_posted = false;
    const QList<QPointer<QAbstractSocket>> sockets = std::exchange(m_sockets, {});
    for (const QPointer<QAbstractSocket>& socket : sockets) {
        if (socket && socket->bytesToWrite() > 0)
            socket->flush();
    }
}

} // namespace amarel

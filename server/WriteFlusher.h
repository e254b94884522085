#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractSocket;

namespace amarel {

// Writes what the sessions queued during one pass of the event loop, once per socket, before
// the loop waits again: one write() per socket and pass instead of arming a write notifier and
// waiting a pass for it.
class WriteFlusher : public QObject {
public:
    using QObject::QObject;

    void schedule(QAbstractSocket* socket);

private:
    void run();

    QList<QPointer<QAbstractSocket>> m_sockets;
    bool m_posted = false;
};

} // namespace amarel

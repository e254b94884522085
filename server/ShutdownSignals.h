#pragma once

#include <QObject>

class QSocketNotifier;

namespace amarel {

// Turns SIGTERM and SIGINT into a Qt signal on the event loop: the handler only writes a byte
// to a socket pair, which is all a signal handler may safely do. One instance per process.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;

    bool isValid() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void requested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace amarel

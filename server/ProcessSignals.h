#pragma once

#include <QObject>

class QSocketNotifier;

namespace amarel {

// Turns SIGTERM and SIGINT (stop) and SIGHUP (reload) into Qt signals on the event loop: the
// handler only writes a byte to a socket pair, which is all a signal handler may safely do. One
// instance per process.
class ProcessSignals : public QObject {
    Q_OBJECT
public:
    explicit ProcessSignals(QObject* parent = nullptr);
    ~ProcessSignals() override;

    bool isValid() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void stopRequested(int signalNumber);
    void reloadRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace amarel

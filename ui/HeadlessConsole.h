#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace amarel {

class AppModel;

// The app model without screens: one `key: value` line per event on the output, one command
// per line on the input ("speaker on|off", "mode walkie|together", "create", "join CODE",
// "unpair", "quit").
class HeadlessConsole final : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(const QString& line)>;

    // Lines go to standard output (flushed per line) unless `writer` says otherwise.
    explicit HeadlessConsole(AppModel& model, Writer writer = {}, QObject* parent = nullptr);
    ~HeadlessConsole() override;

    // Reads commands from a file descriptor (standard input by default) until its end.
    void listen(int fd = 0);
    // False for a line that is no command (an "error:" line says so).
    bool execute(const QString& line);

    // Pairs as the creator ("a") with a fresh code and prints it with its join link.
    bool create();
    // Pairs as the joiner ("b") with the normalised code; false when it has not 8 characters.
    bool join(const QString& code);

    void print(const QString& key, const QString& value);

signals:
    void quitRequested();

private:
    void readInput();
    void watchModel();

    AppModel& m_model;
    Writer m_writer;
    QSocketNotifier* m_notifier = nullptr;
    int m_fd = -1;
    QByteArray m_pending;
    QString m_printedPartnerName;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/MicMode.h"
#include "core/Note.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace amarel {

class AppModel;

// The app model without screens: one `key: value` line per event on the output, one command
// per line on the input ("speaker on|off", "mode walkie|together", "create", "join CODE",
// "unpair", "press", "release", "lock", "open-mic", "note TEXT", "nudge KIND",
// "touch I S [force]", "mic-mode MODE", "system-mic-mode MODE", "black on|off", "replay [stop]",
// "keep", "quit").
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
    // "true" or "false".
    void printFlag(const QString& key, bool value);

    // What "system-mic-mode MODE" does: the user's choice in the microphone-mode panel that
    // stands in for the system's. Without it the command reports an error.
    void setSystemMicModeChooser(std::function<void(MicMode)> chooser) {
        m_chooseSystemMicMode = std::move(chooser);
    }

signals:
    void quitRequested();

private:
    void readInput();
    void watchModel();
    void watchTalk();
    void printNoteChanges();
    void printMicMode();
    // "replay: 4.2 s" when the partner's talk can be heard again (its length), "replay: none"
    // when not; "replaying: true|false".
    void printReplay();
    // "encryption: on|off" when it changes, "safety-number: ..." when one is (newly) known.
    void printEncryption();
    // Nothing when `command` is none of these; false (after an "error:" line) on bad usage.
    std::optional<bool> executeTalkCommand(const QString& command, const QString& argument);

    AppModel& m_model;
    Writer m_writer;
    QSocketNotifier* m_notifier = nullptr;
    int m_fd = -1;
    QByteArray m_pending;
    QString m_printedPartnerName;
    bool m_printedEncryption = false;
    QString m_printedSafetyNumber;
    QString m_printedNewSafetyNumber;
    bool m_printedPartnerTalking = false;
    // Status of every note already printed, by id.
    QHash<QString, Note::Status> m_printedNotes;
    QString m_printedMicMode;
    QString m_printedReplay;
    bool m_printedReplaying = false;
    std::function<void(MicMode)> m_chooseSystemMicMode;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The console's talk, notes, touch and microphone-mode commands and their event lines.
#include "core/AppModel.h"
#include "device/Haptics.h"
#include "ui/HeadlessConsole.h"

namespace amarel {
namespace {

// Builds "ID STATUS from-me|from-partner CONTENT". A voice note's content is "voice 4.2 s", with
// one decimal and 0.0 when no length is known, plus " kept" when it was kept from a talk; a text
// note with no text has empty content.
QString noteLine(const Note& note) {
    QString content;
    if (note.voice)
        content = QStringLiteral("voice %1 s").arg(note.seconds.value_or(0.0), 0, 'f', 1) +
                  (note.keptFromTalk ? QStringLiteral(" kept") : QString());
    else
        content = note.text.value_or(QString());
    return note.id + QLatin1Char(' ') + Note::rawValue(note.status) + QLatin1Char(' ') +
           (note.fromMe ? QStringLiteral("from-me") : QStringLiteral("from-partner")) +
           QLatin1Char(' ') + content;
}

// Accepts only a number from 0 to 1 inclusive: "0.5" gives 0.5, while "1.5" or "x" gives nothing.
std::optional<double> unitValue(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < 0.0 || value > 1.0)
        return std::nullopt;
    return value;
}

} // namespace

void HeadlessConsole::watchTalk() {
    // The baselines are taken from the model as it is now, so the notes and talking state that
    // already exist print nothing at start. The microphone baseline is empty, so its first change
    // always prints a line.
    m_printedPartnerTalking = m_model.pairing().partnerTalking();
    for (const Note& note : m_model.notes().all())
        m_printedNotes.insert(note.id, note.status);
    m_printedMicMode = QString();
    m_printedReplay = QStringLiteral("none");
    m_printedReplaying = false;

    connect(&m_model.talk(), &Talk::transmittingChanged, this,
            [this] { printFlag(QStringLiteral("transmitting"), m_model.talk().transmitting()); });
    connect(&m_model.talk(), &Talk::recordingNoteChanged, this,
            [this] { printFlag(QStringLiteral("recording"), m_model.talk().recordingNote()); });
    // Prints only a real change against the last printed value, not every emission.
    connect(&m_model.pairing(), &Pairing::partnerTalkingChanged, this, [this] {
        if (m_model.pairing().partnerTalking() == m_printedPartnerTalking)
            return;
        m_printedPartnerTalking = m_model.pairing().partnerTalking();
        printFlag(QStringLiteral("partner-talking"), m_printedPartnerTalking);
    });
    connect(&m_model.notes(), &Notes::notesChanged, this, [this] { printNoteChanges(); });
    connect(&m_model.touches(), &Touches::incomingChanged, this, [this] {
        // Every change prints the incoming value as a number.
        print(QStringLiteral("incoming-touch"),
              QString::number(double(m_model.touches().incoming())));
    });
    connect(&m_model.replay(), &Replay::changed, this, [this] { printReplay(); });
    connect(&m_model.microphone(), &Microphone::desiredModeChanged, this,
            [this] { printMicMode(); });
    connect(&m_model.microphone(), &Microphone::activeModeChanged, this,
            [this] { printMicMode(); });
}

void HeadlessConsole::printNoteChanges() {
    // The map is rebuilt from the current notes. A note prints when it is new or its status
    // differs from the one printed before, so a note moving through two statuses prints two lines.
    QHash<QString, Note::Status> now;
    for (const Note& note : m_model.notes().all()) {
        now.insert(note.id, note.status);
        const auto printed = m_printedNotes.constFind(note.id);
        if (printed == m_printedNotes.constEnd() || *printed != note.status)
            print(QStringLiteral("note"), noteLine(note));
    }
    // Notes dropped by the cap or by unpairing are forgotten without a line.
    m_printedNotes = std::move(now);
}

void HeadlessConsole::printMicMode() {
    const auto active = m_model.microphone().activeMode();
    // Desired and active mode share one line, with "none" when no mode is active. Both microphone
    // signals call here, and comparing the whole line prints a change once even when both fire.
    const QString line = rawValue(m_model.microphone().desiredMode()) + QLatin1Char(' ') +
                         (active ? rawValue(*active) : QStringLiteral("none"));
    if (line == m_printedMicMode)
        return;
    m_printedMicMode = line;
    print(QStringLiteral("mic-mode"), line);
}

void HeadlessConsole::printReplay() {
    const Replay& replay = m_model.replay();
    // The length is shown with one decimal, as in "4.2 s". The replay line and the replaying flag
    // are compared separately, so each prints only when it changes.
    const QString line = replay.canReplay() ? QStringLiteral("%1 s").arg(replay.length(), 0, 'f', 1)
                                            : QStringLiteral("none");
    if (line != m_printedReplay) {
        m_printedReplay = line;
        print(QStringLiteral("replay"), line);
    }
    if (replay.replaying() != m_printedReplaying) {
        m_printedReplaying = replay.replaying();
        printFlag(QStringLiteral("replaying"), m_printedReplaying);
    }
}

std::optional<bool> HeadlessConsole::executeTalkCommand(const QString& command,
                                                        const QString& argument) {
    // Prints the text as an "error:" line and returns false, so `return usage(...)` gives an
    // optional holding false.
    const auto usage = [this](const char* text) {
        print(QStringLiteral("error"), QString::fromUtf8(text));
        return false;
    };
    const bool gesture = command == QLatin1String("press") || command == QLatin1String("release") ||
                         command == QLatin1String("lock") || command == QLatin1String("open-mic");
    // The four gestures take no argument; "press now" is reported with a usage line.
    if (gesture) {
        if (!argument.isEmpty()) {
            print(QStringLiteral("error"), QStringLiteral("usage: ") + command);
            return false;
        }
        if (command == QLatin1String("press"))
            m_model.talk().pttPress();
        else if (command == QLatin1String("release"))
            m_model.talk().pttRelease();
        else if (command == QLatin1String("lock"))
            m_model.talk().toggleLock();
        else
            m_model.talk().toggleOpenMic();
        return true;
    }
    if (command == QLatin1String("note")) {
        if (argument.trimmed().isEmpty())
            return usage("usage: note TEXT");
        // A console has no draft to keep the rest in: it goes as the following notes.
        QString rest = m_model.notes().sendNote(argument);
        while (!rest.trimmed().isEmpty())
            rest = m_model.notes().sendNote(rest);
        return true;
    }
    if (command == QLatin1String("nudge")) {
        const auto pattern = Haptics::patternFromRawValue(argument);
        if (!pattern)
            return usage("usage: nudge heartbeat|hug|kiss|pttStart|pttEnd|partnerStart|connected");
        m_model.touches().sendNudge(*pattern);
        return true;
    }
    if (command == QLatin1String("touch")) {
        // Takes two or three words, and a third must be "force". "touch 0.5 1" sends intensity 0.5
        // and sharpness 1 without force; "touch 0.5" or "touch 0.5 1 hard" gets the usage line.
        const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto intensity = words.size() >= 2 ? unitValue(words[0]) : std::nullopt;
        const auto sharpness = words.size() >= 2 ? unitValue(words[1]) : std::nullopt;
        const bool force = words.size() == 3 && words[2] == QLatin1String("force");
        if (!intensity || !sharpness || words.size() > 3 || (words.size() == 3 && !force))
            return usage("usage: touch INTENSITY SHARPNESS [force] (each from 0 to 1)");
        m_model.touches().sendTouch(*intensity, *sharpness, force);
        return true;
    }
    if (command == QLatin1String("mic-mode")) {
        const auto mode = micModeFromRaw(argument);
        if (!mode)
            return usage("usage: mic-mode wideSpectrum|voiceIsolation|standard");
        m_model.microphone().select(*mode);
        return true;
    }
    if (command == QLatin1String("system-mic-mode")) {
        // The mode is parsed before the chooser is checked, so a bad mode gets the usage line even
        // in an instance without a panel.
        const auto mode = micModeFromRaw(argument);
        if (!mode)
            return usage("usage: system-mic-mode wideSpectrum|voiceIsolation|standard");
        if (!m_chooseSystemMicMode)
            return usage("no microphone-mode panel in this instance");
        m_chooseSystemMicMode(*mode);
        return true;
    }
    if (command == QLatin1String("replay")) {
        // "stop" is always accepted; a plain replay needs something that can be replayed.
        if (argument == QLatin1String("stop")) {
            m_model.replay().stopReplay();
            return true;
        }
        if (!argument.isEmpty())
            return usage("usage: replay [stop]");
        if (!m_model.replay().canReplay())
            return usage("nothing to replay");
        m_model.replay().replay();
        return true;
    }
    if (command == QLatin1String("keep")) {
        if (!argument.isEmpty())
            return usage("usage: keep");
        // keepAsNote reporting false becomes an error line.
        if (!m_model.replay().keepAsNote())
            return usage("no talk kept");
        return true;
    }
    if (command == QLatin1String("black")) {
        if (argument != QLatin1String("on") && argument != QLatin1String("off"))
            return usage("usage: black on|off");
        m_model.setBlackScreen(argument == QLatin1String("on"));
        return true;
    }
    // An empty result tells execute to try its own commands.
    return std::nullopt;
}

} // namespace amarel

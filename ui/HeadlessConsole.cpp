// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/HeadlessConsole.h"

#include "core/AppModel.h"
#include "core/Characters.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace amarel {
namespace {
QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}
} // namespace

HeadlessConsole::HeadlessConsole(AppModel& model, Writer writer, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_writer(std::move(writer)) {
    // Each line goes to standard output as UTF-8 with its newline and is flushed at once, so a
    // process reading through a pipe sees every event as it happens.
    if (!m_writer) {
        m_writer = [](const QString& line) {
            const QByteArray bytes = line.toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            std::fflush(stdout);
        };
    }
    // Seeding the printed name means a partnerChanged that leaves the name as it was prints
    // nothing.
    m_printedPartnerName = m_model.pairing().partner().name;
    watchModel();
    watchTalk();
    // A pairing that was already encrypting before this start says so once.
    printEncryption();
}

HeadlessConsole::~HeadlessConsole() = default;

void HeadlessConsole::print(const QString& key, const QString& value) {
    // One event per line: line breaks inside a value (a partner's name) are flattened.
    QString flat = value;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // For example, print("speaker", "off") writes the line "speaker: off".
    m_writer(key + QStringLiteral(": ") + flat);
}

void HeadlessConsole::printFlag(const QString& key, bool value) {
    print(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void HeadlessConsole::watchModel() {
    connect(&m_model.pairing(), &Pairing::linkChanged, this,
            [this] { print(QStringLiteral("link"), toText(m_model.pairing().link())); });
    // The partner signal can fire for changes other than the name; a line is printed only when the
    // name differs from the last one printed.
    connect(&m_model.pairing(), &Pairing::partnerChanged, this, [this] {
        if (m_model.pairing().partner().name == m_printedPartnerName)
            return;
        m_printedPartnerName = m_model.pairing().partner().name;
        print(QStringLiteral("partner"), m_printedPartnerName);
    });
    connect(&m_model.pairing(), &Pairing::partnerStateReceived, this, [this] {
        print(QStringLiteral("partner-state"), describe(m_model.pairing().partner()));
    });
    // An empty problem means it cleared, which prints no line.
    connect(&m_model, &AppModel::problemChanged, this, [this] {
        if (!m_model.problem().isEmpty())
            print(QStringLiteral("problem"), m_model.problem());
    });
    connect(&m_model.pairing(), &Pairing::linkProblemChanged, this, [this] {
        if (!m_model.pairing().linkProblem().isEmpty())
            print(QStringLiteral("link-problem"), m_model.pairing().linkProblem());
    });
    connect(&m_model.pairing(), &Pairing::endedChanged, this,
            [this] { printFlag(QStringLiteral("pairing-ended"), m_model.pairing().ended()); });
    connect(&m_model.pairing(), &Pairing::codeUnansweredChanged, this, [this] {
        printFlag(QStringLiteral("code-unanswered"), m_model.pairing().codeUnanswered());
    });
    // Only a null toast is skipped; an empty but non-null toast still prints an empty value.
    connect(&m_model, &AppModel::toastChanged, this, [this] {
        if (!m_model.toast().isNull())
            print(QStringLiteral("toast"), m_model.toast());
    });
    connect(&m_model.settings(), &Settings::speakerOnChanged, this,
            [this] { print(QStringLiteral("speaker"), onOff(m_model.settings().speakerOn())); });
    connect(&m_model.talk(), &Talk::modeChanged, this,
            [this] { print(QStringLiteral("mode"), rawValue(m_model.talk().mode())); });
    connect(&m_model.pairing(), &Pairing::pairedChanged, this,
            [this] { printFlag(QStringLiteral("paired"), m_model.pairing().paired()); });
    connect(&m_model.encryption(), &Encryption::changed, this, &HeadlessConsole::printEncryption);
}

// std::exchange stores the current state and returns the old one, so a line is printed only on a
// change. The stored state starts false, so the call from the constructor prints "encryption: on"
// only when encryption is already on.
void HeadlessConsole::printEncryption() {
    if (std::exchange(m_printedEncryption, m_model.encryption().on()) != m_model.encryption().on())
        print(QStringLiteral("encryption"), onOff(m_model.encryption().on()));
    const QString number = m_model.encryption().safetyNumber();
    // When the number goes away the memory is cleared, so the same number coming back later is
    // printed again.
    if (!number.isEmpty() && std::exchange(m_printedSafetyNumber, number) != number)
        print(QStringLiteral("safety-number"), number);
    if (number.isEmpty())
        m_printedSafetyNumber.clear();
    // A changed key waits for a decision: the number to compare before trusting it.
    const QString newNumber = m_model.encryption().newSafetyNumber();
    if (!newNumber.isEmpty() && std::exchange(m_printedNewSafetyNumber, newNumber) != newNumber)
        print(QStringLiteral("new-safety-number"), newNumber);
    if (newNumber.isEmpty())
        m_printedNewSafetyNumber.clear();
}

// The code and its join link are printed before pairing starts, so they appear ahead of the link
// lines that pairing produces.
bool HeadlessConsole::create() {
    if (m_model.pairing().paired()) {
        print(QStringLiteral("error"), QStringLiteral("already paired; send \"unpair\" first"));
        return false;
    }
    const QString code = Pairing::generateCode();
    print(QStringLiteral("code"), code);
    print(QStringLiteral("join"), Pairing::joinLink(code));
    m_model.pairing().pair(code, QStringLiteral("a"));
    return true;
}

bool HeadlessConsole::join(const QString& code) {
    if (m_model.pairing().paired()) {
        print(QStringLiteral("error"), QStringLiteral("already paired; send \"unpair\" first"));
        return false;
    }
    const QString normalized = Pairing::normalize(code);
    // The length is checked on the normalised code, and the normalised form is what is printed and
    // paired with.
    if (characterCount(normalized) != 8) {
        print(QStringLiteral("error"), QStringLiteral("a code has 8 letters or digits"));
        return false;
    }
    print(QStringLiteral("code"), normalized);
    m_model.pairing().pair(normalized, QStringLiteral("b"));
    return true;
}

bool HeadlessConsole::execute(const QString& line) {
    // simplified() collapses runs of whitespace and strips a trailing carriage return, so "
    // speaker   on\r" is read as the command "speaker" with the argument "on". A blank line counts
    // as success.
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    const QString command = words.first();
    const QString argument = words.size() > 1 ? words.mid(1).join(QLatin1Char(' ')) : QString();
    // Checked before the talk commands because a note must keep its spacing. For "  note  hi
    // there " the trimmed line is "note  hi  there", and skipping the command word and one
    // separator leaves " hi  there". executeTalkCommand always answers "note", so dereferencing
    // the optional holds.
    if (command == QLatin1String("note")) {
        // A note keeps its own spacing: only what follows the command word is sent.
        const QString trimmed = line.trimmed();
        return *executeTalkCommand(command, trimmed.mid(command.size() + 1));
    }
    // Talk commands come first; an empty optional means the word was not one of them.
    if (const auto handled = executeTalkCommand(command, argument))
        return *handled;
    // Each command here accepts only its exact argument shape; "unpair now" or "speaker loud"
    // falls through to the error.
    if (command == QLatin1String("speaker") &&
        (argument == QLatin1String("on") || argument == QLatin1String("off"))) {
        m_model.settings().setSpeakerOn(argument == QLatin1String("on"));
        return true;
    }
    if (command == QLatin1String("mode") &&
        (argument == QLatin1String("walkie") || argument == QLatin1String("together"))) {
        m_model.talk().setMode(appModeFromRaw(argument));
        return true;
    }
    if (command == QLatin1String("unpair") && argument.isEmpty()) {
        m_model.pairing().unpair();
        return true;
    }
    if (command == QLatin1String("create") && argument.isEmpty())
        return create();
    if (command == QLatin1String("join") && !argument.isEmpty())
        return join(argument);
    if (command == QLatin1String("quit") && argument.isEmpty()) {
        emit quitRequested();
        return true;
    }
    // The error repeats the whitespace-collapsed line.
    print(QStringLiteral("error"), QStringLiteral("unknown command: ") + line.simplified());
    return false;
}

void HeadlessConsole::listen(int fd) {
    m_fd = fd;
    // The notifier is a child of the console, so it goes away with it; each time the descriptor
    // becomes readable, readInput is called.
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readInput(); });
}

void HeadlessConsole::readInput() {
    char buffer[4096];
    const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
    // An interrupted read, or one with nothing ready yet, is retried on the next notification.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // Zero bytes or any other error count as end of input: the notifier is disabled so it stops
    // firing, and a last line without a newline is still run.
    if (count <= 0) {
        // End of input (or /dev/null): keep running; commands simply end.
        m_notifier->setEnabled(false);
        if (!m_pending.isEmpty())
            execute(QString::fromUtf8(std::exchange(m_pending, {})));
        return;
    }
    // Only complete lines are run; a partial line waits in m_pending. For example, reading
    // "press\nrel" runs "press" and keeps "rel" until the rest arrives.
    m_pending.append(buffer, count);
    for (qsizetype end = m_pending.indexOf('\n'); end != -1; end = m_pending.indexOf('\n')) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        execute(QString::fromUtf8(line));
    }
}

} // namespace amarel

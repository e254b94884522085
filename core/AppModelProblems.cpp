// Problems the person must know about because the program cannot do its work: they reach the
// screens (and the headless console) through the `problem` property instead of being lost.
#include "core/AppModel.h"

#include "core/Localized.h"

#include <QPointer>

namespace amarel {
namespace {

QString problemText(int problem) {
    switch (problem) {
    case 0:
        //% "The microphone or the speaker could not be started."
        return qtTrId("problem.audio");
    case 1:
        //% "Notes could not be saved: check the free space of your disk."
        return qtTrId("problem.notes");
    case 2:
        //% "The pairing secret could not be stored: pair again once the keyring answers."
        return qtTrId("problem.secret");
    case 3:
        //% "Your partner's security key changed. Compare the safety number before you trust it."
        return qtTrId("problem.partnerKeyChanged");
    case 4:
        //% "Your partner stopped encrypting. Notes wait until you allow sending them "
        //% "unencrypted."
        return qtTrId("problem.encryptionStopped");
    }
    return {};
}

QString linkProblemText(const RelayFailure& failure, const QString& host) {
    switch (failure.kind) {
    case RelayFailure::Kind::none:
        return {};
    case RelayFailure::Kind::offline:
        //% "No network. Amarel connects as soon as the network is back."
        return localized(QT_TRID_NOOP("link.offline"));
    case RelayFailure::Kind::tls:
        //% "The secure connection to %1 failed: its certificate is not trusted."
        return localized(QT_TRID_NOOP("link.tls"), host);
    case RelayFailure::Kind::unreachable:
        //% "Cannot reach the relay at %1. Check the address and that it is running."
        return localized(QT_TRID_NOOP("link.unreachable"), host);
    case RelayFailure::Kind::refused:
        break;
    }
    const QString status = QString::number(failure.httpStatus);
    switch (failure.httpStatus) {
    case 403:
        //% "The relay refused this device (403): another device holds its place in this "
        //% "pairing. Pair again to talk from here."
        return localized(QT_TRID_NOOP("link.refused403"));
    case 429:
    case 503:
        //% "The relay is busy (%1). Amarel tries again shortly."
        return localized(QT_TRID_NOOP("link.busy"), status);
    case 404:
        //% "This server has no relay rooms (404): check the relay address."
        return localized(QT_TRID_NOOP("link.notRelay"));
    default:
        //% "The relay refused the connection (HTTP %1)."
        return localized(QT_TRID_NOOP("link.refused"), status);
    }
}

} // namespace

void AppModel::relayFailed(const RelayFailure& failure) {
    const QString host = QUrl(relayURL(m_serverURL, {}, {}, {}, {}).value_or(QUrl())).host();
    setLinkProblem(linkProblemText(failure, host));
}

void AppModel::setLinkProblem(const QString& text) {
    if (text == m_linkProblem)
        return;
    m_linkProblem = text;
    emit linkProblemChanged();
}

void AppModel::retryNow() {
    if (m_started && m_paired)
        m_relay.kick();
}

void AppModel::wireProblems() {
    QPointer<AppModel> self(this);
    m_audio.onStartFailure = [self](const QString&) {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->setProblem(Problem::audioFailed, true);
            },
            Qt::QueuedConnection);
    };
    // A graph that runs again ends the audio problem.
    m_audio.onStateChange = [self, next = std::move(m_audio.onStateChange)] {
        if (next)
            next();
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self && self->m_audio.profile() != AudioEngine::Profile::off)
                    self->setProblem(Problem::audioFailed, false);
            },
            Qt::QueuedConnection);
    };
    m_noteStore.onSaved = [this](bool saved) { setProblem(Problem::notesNotSaved, !saved); };
}

void AppModel::setProblem(Problem problem, bool present) {
    m_problems[size_t(problem)] = present;
    QString text;
    for (size_t i = 0; i < m_problems.size() && text.isEmpty(); ++i)
        if (m_problems[i])
            text = problemText(int(i));
    if (text == m_problem)
        return;
    m_problem = text;
    emit problemChanged();
}

} // namespace amarel

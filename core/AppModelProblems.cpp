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

} // namespace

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

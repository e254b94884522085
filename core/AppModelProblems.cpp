// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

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

void AppModel::encryptionChanged() {
    setProblem(Problem::partnerKeyChanged, m_encryption.partnerKeyChanged());
    setProblem(Problem::encryptionStopped,
               m_encryption.stopped() && !m_encryption.partnerKeyChanged());
}

// Every value moves to the main thread's queue before it touches the model (the engine
// already calls on the main thread), and a model that is gone by then is skipped.
void AppModel::wireAudioEngine() {
    QPointer<AppModel> self(this);
    m_audio.onFrame = [self](QByteArray frame) {
        QMetaObject::invokeMethod(
            self,
            [self, frame = std::move(frame)] {
                if (self)
                    self->m_encryption.sendFrame(frame);
            },
            Qt::QueuedConnection);
    };
    m_audio.onLocalLevel = [self](float level) {
        QMetaObject::invokeMethod(
            self,
            [self, level] {
                if (self)
                    self->m_talk.setMyLevel(level);
            },
            Qt::QueuedConnection);
    };
    m_audio.onRemoteLevel = [self](float level) {
        QMetaObject::invokeMethod(
            self,
            [self, level] {
                if (self)
                    self->m_talk.setPartnerLevel(level);
            },
            Qt::QueuedConnection);
    };
    m_audio.onStateChange = [self] {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->m_microphone.refresh();
            },
            Qt::QueuedConnection);
    };
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/Announcer.h"

#include "core/Localized.h"
#include "core/NoteText.h"

#include <utility>

namespace amarel {

// Setting the same model again does nothing. Otherwise all of the old model's connections to this
// object are dropped first.
void Announcer::setModel(AppModel* model) {
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        // What is already there when the window opens is not news.
        m_partnerTalking = model->pairing().partnerTakesTurn();
        m_lastReceived = newestReceivedId();
        m_linkProblem = model->pairing().linkProblem();
        // A change of partner goes through the same handler: the talking state is read from the
        // pairing whichever signal fired.
        connect(&model->pairing(), &Pairing::partnerTalkingChanged, this,
                &Announcer::partnerTalkingChanged);
        connect(&model->pairing(), &Pairing::partnerChanged, this,
                &Announcer::partnerTalkingChanged);
        connect(&model->pairing(), &Pairing::linkProblemChanged, this,
                &Announcer::linkProblemChanged);
        connect(&model->notes(), &Notes::notesChanged, this, &Announcer::notesChanged);
    }
    emit modelChanged();
}

void Announcer::say(const QString& text) {
    if (!m_text.isEmpty()) {
        m_text.clear();
        emit textChanged();
    }
    m_text = text;
    emit textChanged();
}

void Announcer::partnerTalkingChanged() {
    const Pairing& pairing = m_model->pairing();
    const bool talking = pairing.partnerTakesTurn();
    // std::exchange stores the new state and yields the old one, so a signal that leaves the state
    // as it was says nothing.
    if (std::exchange(m_partnerTalking, talking) == talking)
        return;
    if (talking)
        say(localized("walkie.partnerTalking", pairing.partnerDisplayName()));
    else
        //% "%1 stopped talking"
        say(localized(QT_TRID_NOOP("a11y.partnerStopped"), pairing.partnerDisplayName()));
}

void Announcer::notesChanged() {
    const QString newest = newestReceivedId();
    // With no received note, nothing is said and the stored id is kept. Otherwise an id equal to
    // the stored one is not news.
    if (newest.isEmpty() || newest == std::exchange(m_lastReceived, newest))
        return;
    // Looks the note up by id, so it can be spoken together with the partner's display name.
    for (const Note& note : m_model->notes().all())
        if (note.id == newest) {
            //% "New note: %1"
            say(localized(QT_TRID_NOOP("a11y.noteArrived"),
                          noteSpokenText(note, m_model->pairing().partnerDisplayName())));
            return;
        }
}

void Announcer::linkProblemChanged() {
    const QString problem = m_model->pairing().linkProblem();
    // A cleared problem is recorded silently. Only a changed, non-empty problem is spoken.
    if (problem == std::exchange(m_linkProblem, problem))
        return;
    if (!problem.isEmpty())
        say(problem);
}

QString Announcer::newestReceivedId() const {
    const QList<Note> notes = m_model->notes().all();
    // Walks from the end of the list, so it returns the last note in list order not sent by me, or
    // an empty string when there is none.
    for (auto it = notes.crbegin(); it != notes.crend(); ++it)
        if (!it->fromMe)
            return it->id;
    return {};
}

} // namespace amarel

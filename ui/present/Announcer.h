// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace amarel {

// What a screen reader should say when it happens, without the user moving there: the partner
// starts talking, a note arrives, the link is lost. The window shows `text` as the name of an
// alert; each announcement first clears it, so the same words said twice change the name twice
// and assistive technology hears both.
class Announcer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(amarel::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    using QObject::QObject;

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    QString text() const { return m_text; }

signals:
    void modelChanged();
    void textChanged();

private:
    void say(const QString& text);
    void partnerTalkingChanged();
    void notesChanged();
    void linkProblemChanged();
    QString newestReceivedId() const;

    QPointer<AppModel> m_model;
    QString m_text;
    bool m_partnerTalking = false;
    QString m_lastReceived;
    QString m_linkProblem;
};

} // namespace amarel

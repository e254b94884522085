// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widget/LivePresentation.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace amarel {

// The card's ready-made texts, symbols and colours for one record; the QML only lays them
// out. Buttons report through signals.
class CardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the widget hands the card its model")

    Q_PROPERTY(QString partnerName READ partnerName NOTIFY changed)
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY changed)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY changed)
    Q_PROPERTY(QString myMicTitle READ myMicTitle NOTIFY changed)
    Q_PROPERTY(QString myMicSymbol READ myMicSymbol NOTIFY changed)
    Q_PROPERTY(QString partnerMicTitle READ partnerMicTitle NOTIFY changed)
    Q_PROPERTY(QString partnerMicSymbol READ partnerMicSymbol NOTIFY changed)
    Q_PROPERTY(QString heartbeatText READ heartbeatText NOTIFY changed)
    Q_PROPERTY(QString speakerText READ speakerText NOTIFY changed)
    Q_PROPERTY(QString speakerSymbol READ speakerSymbol NOTIFY changed)
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)

public:
    explicit CardModel(QObject* parent = nullptr);

    // Returns early when the record is the one shown.
    void setRecord(const QString& partnerName, const live::State& state);

    // Every getter below is computed from m_name and m_state on each read, so the single changed
    // signal refreshes all of the record's properties at once.
    QString partnerName() const { return m_name; }
    QString avatarLetter() const { return live::avatarLetter(m_name); }
    QString statusText() const { return live::statusLine(m_state); }
    // Tones become colours through color(), and fromRgba keeps the palette value's alpha.
    QColor statusColor() const { return color(live::statusTone(m_state)); }
    QString batteryText() const { return live::batteryText(m_state); }
    QColor dotColor() const { return color(live::onlineDotTone(m_state)); }
    QString myMicTitle() const { return live::myMicLabel(m_state).title; }
    QString myMicSymbol() const { return live::myMicLabel(m_state).symbol; }
    // Both partner mic getters are empty while the partner has not reported a mode.
    QString partnerMicTitle() const { return live::partnerMicLabel(m_state, m_name).title; }
    QString partnerMicSymbol() const { return live::partnerMicLabel(m_state, m_name).symbol; }
    // Translated on every read through the action's localization key; the heartbeat text does not
    // depend on the record.
    QString heartbeatText() const { return qtTrId(live::heartbeatAction().key); }
    QString speakerText() const { return qtTrId(live::speakerAction(m_state).key); }
    QString speakerSymbol() const { return live::speakerAction(m_state).symbol; }
    bool pinned() const { return m_pinned; }
    // Emits pinnedChanged only on an actual change, so a QML write of the same value is silent.
    void setPinned(bool pinned);

    // Number of setRecord calls that replaced the record; 0 until the first one.
    int records() const { return m_records; }

    // Called from QML; each one only emits its signal, and whatever is connected to it runs the
    // intent.
    Q_INVOKABLE void sendHeartbeat() { emit heartbeatRequested(); }
    Q_INVOKABLE void toggleSpeaker() { emit speakerToggleRequested(); }
    Q_INVOKABLE void openProgram() { emit openRequested(); }

signals:
    // Emitted by setRecord and covers every record property.
    void changed();
    void pinnedChanged();
    void heartbeatRequested();
    void speakerToggleRequested();
    void openRequested();

private:
    static QColor color(live::Tone tone) { return QColor::fromRgba(live::toneColor(tone)); }

    QString m_name;
    live::State m_state;
    bool m_pinned = false;
    // Also tells setRecord that nothing has been shown yet.
    int m_records = 0;
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAudioSink>
#include <QAudioSource>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <memory>
#include <optional>

namespace amarel {

// Real sound hardware on a PulseAudio server, arranged so that one recording sees a click
// both as it is said and as the partner plays it. Ada keeps the server's default devices;
// Bo's speaker stream is moved to a null sink of its own ("amarel_ears"); clicks are played
// into a combined sink that feeds the default sink (Ada's microphone hears its monitor) and
// "amarel_ears" at once; the listener records "amarel_ears". No sound played by Bo reaches
// Ada's microphone, so nothing loops.
class RealRig : public QObject {
    Q_OBJECT
public:
    ~RealRig() override;

    // Loads the modules and starts the click player and the listener; the error otherwise.
    std::optional<QString> prepare();
    // The server's sink inputs (playback streams) now.
    static QSet<int> sinkInputs();
    // Moves the sink inputs that are not in `before` to "amarel_ears"; how many were moved.
    int moveNewStreams(const QSet<int>& before);

    void click();
    // Sample positions (in the listener's recording) where a sound began after 50 ms of quiet.
    QList<qint64> events;
    // Loudest sample recorded since the last click, full scale 1.
    double peak = 0.0;
    qint64 recorded() const { return m_position; }

private:
    void listen();
    void feedPlayer();

    QList<int> m_modules;
    std::unique_ptr<QAudioSink> m_player;
    QIODevice* m_playerIo = nullptr;
    // The player is kept fed with silence (an idle stream may hold back a lone click).
    QTimer* m_feeder = nullptr;
    QByteArray m_pending;
    std::unique_ptr<QAudioSource> m_listener;
    QIODevice* m_listenerIo = nullptr;
    qint64 m_position = 0;
    qint64 m_lastLoud = -1'000'000;
};

} // namespace amarel

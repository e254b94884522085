// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/AudioThread.h"

#include "audio/AudioLog.h"

#include <QCoreApplication>
#include <QThread>
#include <pthread.h>
#include <sched.h>

namespace amarel {

namespace {
// Real-time scheduling where the system grants it (root, or an rtprio limit as audio groups
// have): a 15 ms output buffer underruns as soon as a busy machine keeps an ordinary thread
// waiting that long. Priority 10 of 99 stays below the sound server's own threads.
class AudioThread : public QThread {
protected:
    void run() override {
        sched_param param{};
        param.sched_priority = 10;
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
            qCInfo(lcAudio) << "the audio thread runs without real-time priority";
        exec();
    }
};
} // namespace

QThread* sharedAudioThread() {
    static QThread* thread = [] {
        auto* created = new AudioThread;
        created->setObjectName(QStringLiteral("amarel.audio"));
        created->start();
        qAddPostRoutine([] {
            QThread* ending = sharedAudioThread();
            ending->quit();
            ending->wait();
        });
        return created;
    }();
    return thread;
}

} // namespace amarel

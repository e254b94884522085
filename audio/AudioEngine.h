// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioCodec.h"
#include "audio/AudioDevice.h"
#include "audio/AudioHandoff.h"
#include "audio/MicMode.h"
#include "audio/PlayerQueue.h"
#include "audio/ReplayRing.h"
#include "audio/Resampler.h"
#include "audio/VoiceNote.h"
#include "audio/VoiceProcessor.h"
#include "platform/Clock.h"
#include "platform/MainThreadWaker.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace amarel {

// The one owner of the sound: profiles over an AudioDevice, the capture pipeline (voice
// processing, level, voice gate, encoding into live frames or a voice note), the playback
// pipeline (decoders, jitter buffer, player) and the cues.
//
// Threads: every operation is called on the main thread. The device's capture callback runs
// the capture step and the render callback the player on the audio thread, which hands live
// frames, levels and played-back completions to the main thread through rings made once and
// a wake-up of the main loop: it never waits for a lock and never allocates for them. One
// lock guards the fields that the threads share; it is never held while calling out, and the
// audio thread only tries it (a busy lock leaves the settings of the previous block).
class AudioEngine {
public:
    enum class Profile { off, listen, duplex };

    struct Recording {
        quint8 codec = 0; // CodecID raw value
        QByteArray data;  // one frame, seq 0, all packets in order
        double seconds = 0.0;
    };

    // `processor` may be null: the microphone is then used unprocessed.
    AudioEngine(std::unique_ptr<AudioDevice> device, std::unique_ptr<VoiceProcessor> processor,
                Clock& clock = Clock::system());
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static QString profileName(Profile profile);

    // Session and graph.
    void setProfile(Profile profile);
    Profile profile() const { return m_profile; }
    MicMode micMode() const { return m_micMode; }
    void setMicMode(MicMode mode);
    bool rawWithHeadphones() const { return m_rawWithHeadphones; }
    void setRawWithHeadphones(bool raw);
    // Opus bit rate for the next graph build, bits per second.
    int bitRate() const { return m_bitRate; }
    void setBitRate(int bitsPerSecond) { m_bitRate = bitsPerSecond; }
    bool headphonesConnected() const;

    // Capture.
    bool transmitting() const;
    void setTransmitting(bool on);
    bool smartGate() const;
    void setSmartGate(bool on);
    int packetsPerFrame() const;
    void setPacketsPerFrame(int count);
    void beginRecording();
    // Nothing when no encoder runs or nothing was recorded.
    std::optional<Recording> endRecording();

    // Playback.
    void receive(const QByteArray& frame);
    void flush();
    void chirp(bool up);
    bool playNote(const QByteArray& note);
    // A voice note played from the notes screen, `tempo` times as fast (1, 1.5, 2) with its
    // pitch kept; it replaces the one played this way before, if that still plays. False as
    // for playNote.
    bool playTrackedNote(const QByteArray& note, double tempo);
    // Plays 48 kHz samples as the tracked note (the partner's talk heard again).
    bool playTrackedSamples(std::vector<float> samples, double tempo);
    // The tracked note now playing or last played: it grows with each one.
    quint64 trackedTag() const { return m_noteTag; }
    // Silences the tracked note from the next rendered block on.
    void stopTrackedNote();
    bool trackedNotePlaying() const;
    // The share of the tracked note rendered so far, 0 to 1.
    double trackedNoteProgress() const;

    // The partner's live audio as it was decoded for playback (main thread).
    const ReplayRing& heard() const { return m_heard; }
    void forgetHeard() { m_heard.clear(); }
    // 48 kHz samples encoded as a voice note is recorded: Opus at the current bit rate, mu-law
    // where no Opus encoder can be made. Nothing for no samples or when nothing encodes.
    std::optional<Recording> encodeNote(const std::vector<float>& samples) const;

    // Set once, before the first setProfile. All four run on the main thread.
    std::function<void(QByteArray frame)> onFrame;
    std::function<void(float level)> onLocalLevel;
    std::function<void(float level)> onRemoteLevel;
    std::function<void()> onStateChange;
    // A graph that could not start, with the error (after the console line).
    std::function<void(const QString& error)> onStartFailure;

    // Derived from the 48 kHz playback rate.
    static constexpr int playRate = 48000;
    static constexpr int startThreshold = playRate * 12 / 100; // 0.12 s
    static constexpr int queueCap = playRate * 6 / 10;         // 0.6 s
    static constexpr Milliseconds startDelay{300};
    // The capture step works on blocks of this many microphone samples.
    static constexpr int captureBlock = 1024;

private:
    friend struct AudioEngineProbe; // tests

    std::optional<QString> build(Profile profile);
    void useEncoder(std::unique_ptr<AudioEncoder> encoder);
    void tearDown();
    void restartCurrentProfile();
    void applyVoiceProcessingSwitches();
    bool graphRunning() const;

    // Audio thread.
    void capture(const float* samples, int count);
    void reblock(const float* samples, int count);
    void captureBlockStep(const float* samples, int count);
    void encodeAccumulated(bool recording, int packetsPerFrame);
    void render(float* samples, int count);

    // False when nothing was queued.
    bool schedule(std::vector<float> samples, bool live, quint64 tag = 0);
    void playedBack(int count);

    // Audio thread to main thread: delivered at once on the main thread, otherwise the main
    // loop is woken for it.
    void handOff();
    void deliverHandedOff();
    void settlePlayed(qint64 count);

    std::unique_ptr<AudioDevice> m_device;
    std::unique_ptr<VoiceProcessor> m_processor;
    Clock& m_clock;
    QObject m_context; // cancels pending delayed flushes when the engine goes

    // Main thread.
    Profile m_profile = Profile::off;
    bool m_built = false;
    MicMode m_micMode = MicMode::WideSpectrum;
    bool m_rawWithHeadphones = true;
    int m_bitRate = 24000;
    std::map<quint8, std::unique_ptr<AudioDecoder>> m_decoders;
    PlayerQueue m_player;
    VoiceNoteDecoder m_noteDecoder;
    quint64 m_noteTag = 0; // the tracked note while it plays, 0 otherwise
    quint64 m_lastNoteTag = 0;
    qint64 m_noteLength = 0;
    std::atomic<quint64> m_noteEnded{0}; // the last tracked note played out or skipped
    // The tracked note whose length still counts as queued: taken off by whichever comes
    // first, its completion on the audio thread or a stop on the main thread.
    std::atomic<quint64> m_noteUncounted{0};
    ReplayRing m_heard;

    // Guarded by m_lock.
    mutable std::mutex m_lock;
    bool m_transmitting = false;
    bool m_recording = false;
    bool m_smartGate = false;
    int m_packetsPerFrame = 3;
    QByteArray m_recorded; // packet records (16-bit length, bytes), as in a frame
    int m_recordedPackets = 0;
    qint64 m_queuedFrames = 0;
    bool m_prebuffering = true;

    // Set by the main thread while the device is stopped, used by the audio thread.
    std::unique_ptr<AudioEncoder> m_encoder;
    std::unique_ptr<Resampler> m_resampler;
    std::atomic<bool> m_capturing{false};

    // Audio thread (capture); all buffers sized once.
    std::vector<float> m_processed; // one piece of device samples after the voice processor
    std::vector<float> m_block;
    int m_blockFill = 0;
    std::vector<float> m_converted;
    std::vector<float> m_acc;
    int m_accCount = 0;
    QList<QByteArray> m_outPackets;
    int m_outCount = 0;
    QByteArray m_packet;
    QByteArray m_frame;
    quint16 m_seq = 0;
    int m_levelTick = 0;
    qint64 m_lastVoiceMs = std::numeric_limits<qint64>::min();
    float m_noiseFloor = 0.003f;
    // The guarded settings as last read by the capture step.
    struct CaptureSettings {
        bool transmitting = false;
        bool recording = false;
        bool gate = false;
        int packetsPerFrame = 3;
    } m_captureSettings;

    // Written by the audio thread, read by the main thread; the waker goes first.
    AudioHandoff m_handoff;
    std::thread::id m_mainThread = std::this_thread::get_id();
    std::unique_ptr<MainThreadWaker> m_waker;
};

} // namespace amarel

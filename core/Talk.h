// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/AppMode.h"
#include "device/PushToTalkBridge.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace amarel {

class AudioEngine;
class BundleInfo;
class Clock;
class Encryption;
class Haptics;
class Microphone;
class Pairing;
class Preferences;
class PushToTalkPortal;
class RecordPermission;
class Settings;
class Timer;

// Talking to the partner: walkie or together mode, when the microphone is open, when own
// audio goes out live, when a press records a voice note instead, the system push-to-talk
// channel, and the sound levels.
class Talk final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.talk")
    Q_PROPERTY(amarel::AppModes::Value mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool transmitting READ transmitting NOTIFY transmittingChanged)
    // Own voice goes out live on the walkie: the talk button shows it.
    Q_PROPERTY(bool buttonLive READ buttonLive NOTIFY buttonLiveChanged)
    Q_PROPERTY(bool recordingNote READ recordingNote NOTIFY recordingNoteChanged)
    Q_PROPERTY(bool pttDown READ pttDown NOTIFY pttDownChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(bool openMic READ openMic NOTIFY openMicChanged)
    Q_PROPERTY(float myLevel READ myLevel NOTIFY myLevelChanged)
    Q_PROPERTY(float partnerLevel READ partnerLevel NOTIFY partnerLevelChanged)
    Q_PROPERTY(amarel::PushToTalkBridge::Status pttStatus READ pttStatus NOTIFY pttStatusChanged)
    // The audio engine's voice gate, read under the engine's lock.
    Q_PROPERTY(bool smartGate READ smartGate NOTIFY smartGateChanged)

public:
    // How the talk button looks, most telling first.
    enum class ButtonLook { Resting, Live, Recording };
    Q_ENUM(ButtonLook)

    struct Services {
        Clock& clock;
        Preferences& prefs;
        const BundleInfo& bundle;
        AudioEngine& audio;
        Haptics& haptics;
        RecordPermission& recordPermission;
        std::function<std::unique_ptr<PushToTalkPortal>()> pushToTalkPortal;
        const Pairing& pairing;
        const Settings& settings;
        const Microphone& microphone;
        Encryption& encryption;
    };
    struct Effects {
        std::function<void(const QString&)> toast;
        // What the partner and the live activity see of us changed.
        std::function<void()> stateChanged;
        // The microphone or the speaker could not be started.
        std::function<bool()> audioFailed;
        std::function<bool()> foreground;
        // A voice note recorded by a press while the partner was away.
        std::function<void(const QByteArray& voice, double seconds)> noteRecorded;
    };

    Talk(Services services, QObject* parent = nullptr);
    ~Talk() override;

    Effects effects;

    // The talk button's words and look: a recording beats the latch, the latch beats live.
    Q_INVOKABLE static QString buttonLabel(bool recording, bool locked, bool live);
    Q_INVOKABLE static amarel::Talk::ButtonLook buttonLook(bool recording, bool live);

    AppMode mode() const { return m_mode; }
    void setMode(AppMode mode);
    bool transmitting() const { return m_transmitting; }
    bool buttonLive() const { return m_buttonLive; }
    bool recordingNote() const { return m_recordingNote; }
    bool pttDown() const { return m_pttDown; }
    bool locked() const { return m_locked; }
    bool openMic() const { return m_openMic; }
    float myLevel() const { return m_myLevel; }
    float partnerLevel() const { return m_partnerLevel; }
    PushToTalkBridge::Status pttStatus() const { return m_pttStatus; }
    bool smartGate() const;
    PushToTalkBridge* ptt() const { return m_ptt.get(); }

    Q_INVOKABLE void pttPress();
    Q_INVOKABLE void pttRelease();
    Q_INVOKABLE void toggleLock();
    Q_INVOKABLE void toggleOpenMic();

    // Which audio the engine runs (off, listening or both ways) and whether own audio goes
    // out; every input is read again.
    void updateAudioProfile();
    void updateTransmit();
    // Latch, open microphone, held talk and a recording all end (the recording is discarded).
    void endAll();
    // The window went to the background: a held talk ends.
    void releaseHeld();
    // The partner left: talk to it ends.
    void partnerLeft();
    // The partner began or ended a walkie turn.
    void partnerTurn(bool talking);
    void startPushToTalk();
    void renamePushToTalkPartner();
    void setMyLevel(float level);
    void setPartnerLevel(float level);

signals:
    void modeChanged();
    void transmittingChanged();
    void buttonLiveChanged();
    void recordingNoteChanged();
    void pttDownChanged();
    void lockedChanged();
    void openMicChanged();
    void myLevelChanged();
    void partnerLevelChanged();
    void pttStatusChanged();
    void smartGateChanged();

private:
    void startNoteRecording();
    void stopNoteRecording();
    void setPttDown(bool down);
    void setLocked(bool locked);
    void setRecordingNote(bool recording);
    void updateButtonLive();
    void setPttStatus(const PushToTalkBridge::Status& status);
    void play(const QString& pattern);
    void stateChanged();
    bool foreground() const;

    Clock& m_clock;
    Preferences& m_prefs;
    const BundleInfo& m_bundle;
    AudioEngine& m_audio;
    Haptics& m_haptics;
    RecordPermission& m_recordPermission;
    std::function<std::unique_ptr<PushToTalkPortal>()> m_pushToTalkPortal;
    const Pairing& m_pairing;
    const Settings& m_settings;
    const Microphone& m_microphone;
    Encryption& m_encryption;

    AppMode m_mode = AppMode::Walkie;
    bool m_transmitting = false;
    bool m_buttonLive = false;
    bool m_recordingNote = false;
    bool m_pttDown = false;
    bool m_locked = false;
    bool m_openMic = false;
    float m_myLevel = 0;
    float m_partnerLevel = 0;
    PushToTalkBridge::Status m_pttStatus = PushToTalkBridge::Status::disabled();
    std::unique_ptr<PushToTalkBridge> m_ptt;
    std::unique_ptr<Timer> m_noteTimer;
};

} // namespace amarel

Q_DECLARE_METATYPE(amarel::PushToTalkBridge::Status)

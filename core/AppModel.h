// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioEngine.h"
#include "audio/MicMode.h"
#include "core/AppServices.h"
#include "core/Encryption.h"
#include "core/Microphone.h"
#include "core/Notes.h"
#include "core/Pairing.h"
#include "core/QmlEnums.h"
#include "core/Replay.h"
#include "core/ScenePhase.h"
#include "core/Settings.h"
#include "core/Talk.h"
#include "core/Touches.h"
#include "device/LiveActivityController.h"
#include "device/SigningInfo.h"
#include "link/RelayClient.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace amarel {

class AudioDevice;
class Timer;

// The one model of the program. It owns one object per concern (settings, encryption, the
// pairing and link, the microphone modes, talk, notes, touches), wires them to each other and
// to the components, and routes what the relay delivers to the concern it is for. Itself it
// keeps only what spans them: the toast, the black screen, the problems, the scene phase and
// the state sent to the partner. Lives on the main thread for the whole process; `toast` is a
// null QString when absent.
class AppModel final : public QObject, public RelayClientDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(amarel::Settings* settings READ settingsObject CONSTANT)
    Q_PROPERTY(amarel::Encryption* encryption READ encryptionObject CONSTANT)
    Q_PROPERTY(amarel::Pairing* pairing READ pairingObject CONSTANT)
    Q_PROPERTY(amarel::Microphone* microphone READ microphoneObject CONSTANT)
    Q_PROPERTY(amarel::Talk* talk READ talkObject CONSTANT)
    Q_PROPERTY(amarel::Notes* notes READ notesObject CONSTANT)
    Q_PROPERTY(amarel::Touches* touches READ touchesObject CONSTANT)
    Q_PROPERTY(amarel::Replay* replay READ replayObject CONSTANT)
    Q_PROPERTY(QString toast READ toast NOTIFY toastChanged)
    Q_PROPERTY(bool blackScreen READ blackScreen WRITE setBlackScreen NOTIFY blackScreenChanged)
    // What keeps the program from working as it should, for the person ("" when nothing).
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit AppModel(AppServices services, QObject* parent = nullptr);
    ~AppModel() override;

    // The process-wide model on the Linux services of Profile::current(); made on first use.
    static AppModel& shared();
    // The sound hardware shared() builds its audio engine on, instead of the default devices
    // (the file-backed device of headless runs), and whether it has a microphone (which then
    // decides the record permission). Only before the first shared().
    static void useAudioDevice(std::unique_ptr<AudioDevice> device, bool withMicrophone);
    // What the microphone-mode panel that stands in for the system's does when the user picks
    // a mode: the system applies it from then on (the shared model's services).
    static void chooseSystemMicMode(MicMode mode);

    // The instance QML's `AppModel` singleton stands for (the program's shared model, or a
    // test's); C++ keeps ownership.
    static void setQmlInstance(AppModel* model);
    static AppModel* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The concerns.
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    Encryption& encryption() { return m_encryption; }
    const Encryption& encryption() const { return m_encryption; }
    Pairing& pairing() { return m_pairing; }
    const Pairing& pairing() const { return m_pairing; }
    Microphone& microphone() { return m_microphone; }
    const Microphone& microphone() const { return m_microphone; }
    Talk& talk() { return m_talk; }
    const Talk& talk() const { return m_talk; }
    Notes& notes() { return m_notes; }
    const Notes& notes() const { return m_notes; }
    Touches& touches() { return m_touches; }
    const Touches& touches() const { return m_touches; }
    Replay& replay() { return m_replay; }
    const Replay& replay() const { return m_replay; }

    QString toast() const { return m_toast; }
    Q_INVOKABLE void showToast(const QString& text);
    bool blackScreen() const { return m_blackScreen; }
    void setBlackScreen(bool on);
    QString problem() const { return m_problem; }

    // Lifecycle.
    Q_INVOKABLE void start();
    void scenePhaseChanged(ScenePhase phase);
    bool isForeground() const { return m_isForeground; }
    bool started() const { return m_pairing.started(); }
    // The window closed and the program keeps listening: said once, in a notification, with
    // how to quit.
    void keptRunningInBackground();

    RelayClient& relay() const { return m_relay; }
    AudioEngine& audio() const { return m_audio; }
    SigningInfo* signingInfo() const { return m_signing.get(); }
    // The pairing secret is kept by a keyring (not in a user-only file).
    bool secretInKeyring() const;
    // The "state" message that is sent to the partner now.
    Msg stateMessage() const;

    // RelayClientDelegate.
    void relayConnectionChanged(bool connected) override;
    void relayReceived(const Msg& msg) override;
    void relayReceivedAudio(const QByteArray& frame) override;
    void relayReplaced() override;
    void relayFailed(const RelayFailure& failure) override;

signals:
    void toastChanged();
    void blackScreenChanged();
    void problemChanged();

private:
    Settings* settingsObject() { return &m_settings; }
    Encryption* encryptionObject() { return &m_encryption; }
    Pairing* pairingObject() { return &m_pairing; }
    Microphone* microphoneObject() { return &m_microphone; }
    Talk* talkObject() { return &m_talk; }
    Notes* notesObject() { return &m_notes; }
    Touches* touchesObject() { return &m_touches; }
    Replay* replayObject() { return &m_replay; }

    // Each concern's effects on the others.
    void wireConcerns();
    void wirePairing();
    void wireAudioEngine();
    void wireProblems();
    void observeIntents();
    void observeBattery();

    void setToast(const QString& text);
    void sendState();
    void syncLive();
    void applyBlackScreen();
    // The pairing was made on this device; the pairing ended.
    void paired(const QString& role);
    void left();

    // What the person must know because the program cannot do its work, most serious first;
    // `problem` shows the first present one.
    enum class Problem {
        audioFailed,
        notesNotSaved,
        secretNotStored,
        partnerKeyChanged,
        encryptionStopped
    };
    void setProblem(Problem problem, bool present);
    bool hasProblem(Problem problem) const { return m_problems[size_t(problem)]; }
    void encryptionChanged();

    Clock& m_clock;
    Preferences& m_prefs;
    SecretStore& m_secrets;
    Battery& m_battery;
    RecordPermission& m_recordPermission;
    RelayClient& m_relay;
    AudioEngine& m_audio;
    LiveActivityController m_live;
    Screen& m_screen;
    std::unique_ptr<SigningInfo> m_signing;
    Notifications* m_notifications;
    IntentCenter* m_intents;

    // In this order: each one may lean on those before it.
    Settings m_settings;
    Encryption m_encryption;
    Pairing m_pairing;
    Microphone m_microphone;
    Talk m_talk;
    Notes m_notes;
    Touches m_touches;
    Replay m_replay;

    QString m_toast;
    std::unique_ptr<Timer> m_toastRemoval;
    bool m_blackScreen = false;
    double m_savedBrightness = 0.5;
    // The black screen has dimmed the display and saved its brightness.
    bool m_screenDimmed = false;
    bool m_isForeground = true;
    QString m_problem;
    std::array<bool, 5> m_problems{};
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/AppModel.h"

#include "core/Localized.h"
#include "platform/Battery.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/RecordPermission.h"
#include "shared/IntentCenter.h"

#include <QPointer>

namespace amarel {

AppModel::AppModel(AppServices services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_prefs(services.prefs)
    , m_secrets(services.secrets)
    , m_battery(services.battery)
    , m_recordPermission(services.recordPermission)
    , m_relay(services.relay)
    , m_audio(services.audio)
    , m_live(services.liveActivities)
    , m_screen(services.screen)
    , m_signing(services.notifications
                    ? std::make_unique<SigningInfo>(*services.notifications, services.bundle,
                                                    services.clock)
                    : nullptr)
    , m_notifications(services.notifications)
    , m_intents(services.intents)
    , m_settings(services.prefs, services.bundle, services.audio, this)
    , m_encryption(services.prefs, services.secrets, services.bundle, services.relay, this)
    , m_pairing({services.clock, services.prefs, services.secrets, services.bundle,
                 services.timeZone, services.relay, services.haptics, m_settings, m_encryption},
                this)
    , m_microphone(services.clock, services.prefs, services.audio, services.micModes, this)
    , m_talk({services.clock, services.prefs, services.bundle, services.audio, services.haptics,
              services.recordPermission, std::move(services.pushToTalkPortal), m_pairing,
              m_settings, m_microphone, m_encryption},
             this)
    , m_notes({services.clock, services.prefs, services.audio, services.haptics,
               services.notifications, services.dataDir, m_encryption, m_pairing, m_settings},
              this)
    , m_touches({services.clock, services.haptics, services.relay, m_encryption, m_pairing}, this)
    , m_replay({services.clock, services.audio, m_notes, m_pairing}, this) {
    if (m_pairing.paired())
        m_encryption.load(m_pairing.role());
    wireConcerns();
    wirePairing();
    m_relay.setDelegate(this);
    wireAudioEngine();
    wireProblems();
    encryptionChanged();
    observeIntents();
    observeBattery();
    if (m_prefs.unreadable()) {
        // Once the event loop runs, so that whoever watches the model hears it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                //% "Your settings could not be read. Amarel uses defaults until it restarts and "
                //% "leaves the settings file as it is."
                showToast(localized(QT_TRID_NOOP("toast.prefsUnreadable")));
            },
            Qt::QueuedConnection);
    }
}

AppModel::~AppModel() {
    // The engine outlives the model: stop its threads before its callbacks lose their target.
    m_audio.setProfile(AudioEngine::Profile::off);
    // What the partner said lives no longer than the program.
    m_replay.clear();
    m_audio.onFrame = nullptr;
    m_audio.onLocalLevel = nullptr;
    m_audio.onRemoteLevel = nullptr;
    m_audio.onStateChange = nullptr;
    m_audio.onStartFailure = nullptr;
    m_relay.setDelegate(nullptr);
    m_battery.onLevelChanged = nullptr;
    m_battery.onStateChanged = nullptr;
}

void AppModel::wireConcerns() {
    const auto toast = [this](const QString& text) { showToast(text); };
    const auto foreground = [this] { return m_isForeground; };
    const auto stateChanged = [this] {
        sendState();
        syncLive();
    };

    m_settings.effects = {
        .nameSet =
            [this](bool changed) {
                // The partner sees the new name now, not at the next reconnection.
                if (changed && m_relay.isConnected())
                    m_pairing.sendHello();
            },
        .speakerSet = stateChanged,
        .smartSavingSet = [this] { m_talk.updateTransmit(); },
        .backgroundListeningSet = [this] { m_talk.updateAudioProfile(); },
    };
    m_encryption.effects = {
        .partnerName = [this] { return m_pairing.partnerDisplayName(); },
        .toast = toast,
        .resendState = [this] { sendState(); },
        .resendNotes = [this] { m_notes.flushPending(); },
    };
    connect(&m_encryption, &Encryption::changed, this, &AppModel::encryptionChanged);
    // Live talk wins over a voice note playing: the note would hold the player and the talk
    // behind it would be dropped. The partner's state comes before the first frame.
    connect(&m_pairing, &Pairing::partnerTalkingChanged, this, [this] {
        if (m_pairing.partnerTalking() && m_settings.speakerOn())
            m_notes.stopNote();
    });
    m_microphone.effects = {
        .toast = toast,
        .stateChanged = stateChanged,
        .choiceApplied = [this] { m_talk.updateTransmit(); },
        .foreground = foreground,
    };
    m_talk.effects = {
        .toast = toast,
        .stateChanged = stateChanged,
        .audioFailed = [this] { return hasProblem(Problem::audioFailed); },
        .foreground = foreground,
        .noteRecorded = [this](const QByteArray& voice,
                               double seconds) { m_notes.sendVoice(voice, seconds); },
    };
    m_notes.effects = {
        .toast = toast,
        .foreground = foreground,
        .saved = [this](bool saved) { setProblem(Problem::notesNotSaved, !saved); },
    };
    m_replay.effects = {.toast = toast};
    m_touches.effects = {
        .toast = toast,
        .notify = [this](const QString& text) { m_notes.notifyIfNeeded(text); },
    };
}

void AppModel::wirePairing() {
    m_pairing.effects = {
        .toast = [this](const QString& text) { showToast(text); },
        .secretStored = [this](bool stored) { setProblem(Problem::secretNotStored, !stored); },
        .paired = [this](const QString& role) { paired(role); },
        .leaving = [this] { m_talk.endAll(); },
        .left = [this] { left(); },
        .sendState = [this] { sendState(); },
        .resendNotes = [this] { m_notes.flushPending(); },
        .linkUpdated =
            [this] {
                m_talk.updateTransmit();
                syncLive();
            },
        .partnerUpdated = [this] { syncLive(); },
        .partnerSilenced = [this] { m_audio.flush(); },
        .partnerWentOffline = [this] { m_talk.partnerLeft(); },
        .partnerTurn = [this](bool talking) { m_talk.partnerTurn(talking); },
        .partnerRenamed = [this] { m_talk.renamePushToTalkPartner(); },
    };
}

void AppModel::paired(const QString& role) {
    m_notes.forgetReceivedIds();
    m_encryption.startFresh(role);
    start();
}

void AppModel::left() {
    m_audio.setProfile(AudioEngine::Profile::off);
    m_live.endAll();
    m_microphone.stopPoll();
    m_encryption.forget();
    m_notes.clear();
    m_replay.clear();
}

void AppModel::observeIntents() {
    if (!m_intents)
        return;
    connect(m_intents, &IntentCenter::heartbeatRequested, this,
            [this] { m_touches.sendNudge(Haptics::Pattern::heartbeat); });
    // Through the setter, so the new value is stored, sent and shown.
    connect(m_intents, &IntentCenter::speakerToggleRequested, this,
            [this] { m_settings.toggleSpeaker(); });
}

void AppModel::observeBattery() {
    m_battery.onLevelChanged = [this] { sendState(); };
    m_battery.onStateChanged = [this] { sendState(); };
}

void AppModel::start() {
    if (!m_pairing.paired() || m_pairing.started())
        return;
    m_battery.setMonitoringEnabled(true);

    QPointer<AppModel> self(this);
    if (m_notifications) {
        // Reminders are scheduled whatever the answer: a refused authorization only keeps
        // the system from showing them.
        m_notifications->requestAuthorization([self](bool) {
            if (self && self->m_signing)
                self->m_signing->scheduleReminders();
        });
    }
    m_recordPermission.request([self](bool granted) {
        if (!self)
            return;
        //% "Microphone access is off: your partner cannot hear you."
        if (!granted)
            self->showToast(localized(QT_TRID_NOOP("toast.micDenied")));
        self->m_talk.updateAudioProfile();
    });

    m_pairing.connectToPartner();
    m_talk.startPushToTalk();
    m_microphone.startPoll();
    m_pairing.watchJoinedCode();
}

void AppModel::scenePhaseChanged(ScenePhase phase) {
    switch (phase) {
    case ScenePhase::background:
        m_isForeground = false;
        m_microphone.stopPoll();
        m_talk.releaseHeld();
        if (m_talk.mode() == AppMode::Walkie && !m_talk.locked())
            setBlackScreen(false);
        // A Linux process is not suspended in the background: no background task is needed
        // to finish the audio switch.
        m_talk.updateAudioProfile();
        syncLive();
        break;
    case ScenePhase::active:
        m_isForeground = true;
        if (m_signing)
            m_signing->scheduleReminders();
        m_relay.kick();
        m_talk.updateAudioProfile();
        m_microphone.refresh();
        m_microphone.startPoll();
        syncLive();
        break;
    case ScenePhase::inactive:
        break;
    }
}

void AppModel::setToast(const QString& text) {
    if (m_toast.isNull() == text.isNull() && m_toast == text)
        return;
    m_toast = text;
    emit toastChanged();
}

void AppModel::showToast(const QString& text) {
    setToast(text);
    if (!m_toastRemoval) {
        m_toastRemoval = m_clock.createTimer();
        m_toastRemoval->setSingleShot(true);
        m_toastRemoval->setCallback([this] { setToast(QString()); });
    }
    // Restarting replaces the pending removal: the new toast gets the full 2.8 s.
    m_toastRemoval->start(Milliseconds(2800));
}

void AppModel::keptRunningInBackground() {
    static const QString keyToldBackground = QStringLiteral("bgToldOnce");
    if (!m_notifications || m_prefs.flag(keyToldBackground))
        return;
    m_prefs.setBoolean(keyToldBackground, true);
    //% "Amarel keeps listening"
    const QString title = localized(QT_TRID_NOOP("notify.background.title"));
    //% "%1 can still reach you. To quit, press Ctrl+Q in the window or use Quit in the settings."
    const QString body =
        localized(QT_TRID_NOOP("notify.background.body"), m_pairing.partnerDisplayName());
    m_notifications->post(QStringLiteral("amarel.background"), title, body);
}

} // namespace amarel

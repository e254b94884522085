#include "core/AppModel.h"

#include "core/Localized.h"
#include "platform/Battery.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/RecordPermission.h"
#include "shared/IntentCenter.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcModel, "amarel.model")

namespace amarel {
namespace {

// Preference keys.
const QString keyName = QStringLiteral("name");
const QString keyCode = QStringLiteral("code");
const QString keyRole = QStringLiteral("role");
const QString keyServer = QStringLiteral("server");
const QString keyMode = QStringLiteral("mode");
const QString keyMicMode = QStringLiteral("micMode");
const QString keySpeaker = QStringLiteral("speaker");
const QString keySmart = QStringLiteral("smart");
const QString keyBgListen = QStringLiteral("bgListen");
const QString keyRawHeadphones = QStringLiteral("rawHeadphones");
const QString keyBitrate = QStringLiteral("bitrate");
const QString keyPartnerName = QStringLiteral("partnerName");
const QString keyPartnerTZ = QStringLiteral("partnerTZ");

constexpr int defaultBitRate = 24000;

} // namespace

AppModel::AppModel(AppServices services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_prefs(services.prefs)
    , m_secrets(services.secrets)
    , m_bundle(services.bundle)
    , m_battery(services.battery)
    , m_timeZone(services.timeZone)
    , m_recordPermission(services.recordPermission)
    , m_relay(services.relay)
    , m_audio(services.audio)
    , m_haptics(services.haptics)
    , m_live(services.liveActivities)
    , m_screen(services.screen)
    , m_micModes(services.micModes)
    , m_pushToTalkPortal(std::move(services.pushToTalkPortal))
    , m_signing(services.notifications
                    ? std::make_unique<SigningInfo>(*services.notifications, services.bundle,
                                                    services.clock)
                    : nullptr)
    , m_notifications(services.notifications)
    , m_intents(services.intents)
    , m_noteStore(services.dataDir, services.clock)
    , m_receivedIds(m_noteStore.filePath())
    , m_e2e(services.prefs, services.secrets, encryptionSwitchedOn(services.bundle))
    , m_lastTouchSent(QDate(1, 1, 1), QTime(0, 0), Qt::UTC) {
    // Steps 1 and 2 are the member initialisers; the components come built in `services`.
    readPreferences();
    m_notes = m_noteStore.load();
    m_receivedIds.load();
    loadEncryption();
    restoreNotePlayback();
    applyAudioSettings();
    m_relay.setDelegate(this);
    wireAudioEngine();
    wireProblems();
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
    m_audio.onFrame = nullptr;
    m_audio.onLocalLevel = nullptr;
    m_audio.onRemoteLevel = nullptr;
    m_audio.onStateChange = nullptr;
    m_relay.setDelegate(nullptr);
    m_battery.onLevelChanged = nullptr;
    m_battery.onStateChanged = nullptr;
}

void AppModel::readPreferences() {
    // Initial values only: no setter side effect runs and nothing is written back.
    m_myName = m_prefs.string(keyName).value_or(QString());
    m_code = m_prefs.string(keyCode).value_or(QString());
    m_role = m_prefs.string(keyRole).value_or(QString());
    m_paired = !m_prefs.string(keyCode).value_or(QString()).isEmpty();
    if (const auto server = m_prefs.string(keyServer)) {
        m_serverURL = *server;
    } else {
        const QJsonValue defaultServer = m_bundle.value(QStringLiteral("AmarelServerURL"));
        m_serverURL = defaultServer.isString() ? defaultServer.toString() : QString();
    }
    m_mode = appModeFromRaw(m_prefs.string(keyMode).value_or(QString()));
    m_desiredMicMode = micModeFromRaw(m_prefs.string(keyMicMode).value_or(QString()))
                           .value_or(MicMode::wideSpectrum);
    m_speakerOn = m_prefs.boolean(keySpeaker).value_or(true);
    m_smartSaving = m_prefs.boolean(keySmart).value_or(true);
    m_backgroundListening = m_prefs.boolean(keyBgListen).value_or(true);
    m_rawWithHeadphones = m_prefs.boolean(keyRawHeadphones).value_or(true);
    const std::optional<qint64> bitRate = m_prefs.integer(keyBitrate);
    m_bitRate = bitRate && *bitRate >= std::numeric_limits<int>::min() &&
                        *bitRate <= std::numeric_limits<int>::max()
                    ? int(*bitRate)
                    : defaultBitRate;
    m_partner.name = m_prefs.string(keyPartnerName).value_or(QString());
    m_pairingEnded = m_paired && m_prefs.flag(QStringLiteral("partnerLeft"));
    m_partner.tz = m_prefs.string(keyPartnerTZ);
}

void AppModel::observeIntents() {
    if (!m_intents)
        return;
    connect(m_intents, &IntentCenter::heartbeatRequested, this, &AppModel::heartbeatIntent);
    // Through the setter, so the new value is stored, sent and shown.
    connect(m_intents, &IntentCenter::speakerToggleRequested, this,
            [this] { setSpeakerOn(!m_speakerOn); });
}

void AppModel::observeBattery() {
    m_battery.onLevelChanged = [this] { sendState(); };
    m_battery.onStateChanged = [this] { sendState(); };
}

// Setters: every set runs its side effect, also when the value is unchanged; the change
// signal goes out only on a change.

void AppModel::setMyName(const QString& name) {
    m_prefs.setString(keyName, name);
    if (std::exchange(m_myName, name) == name)
        return;
    emit myNameChanged();
    // The partner sees the new name now, not at the next reconnection.
    if (m_relay.isConnected())
        sendHello();
}

void AppModel::setServerURL(const QString& url) {
    // Takes effect at the next start(), which alone builds the relay URL.
    m_prefs.setString(keyServer, url);
    if (std::exchange(m_serverURL, url) != url)
        emit serverURLChanged();
}

void AppModel::setMode(AppMode mode) {
    m_prefs.setString(keyMode, rawValue(mode));
    if (std::exchange(m_mode, mode) != mode)
        emit modeChanged();
    modeDidChange();
}

void AppModel::setSpeakerOn(bool on) {
    m_prefs.setBoolean(keySpeaker, on);
    if (std::exchange(m_speakerOn, on) != on)
        emit speakerOnChanged();
    sendState();
    syncLive();
}

void AppModel::setSmartSaving(bool on) {
    m_prefs.setBoolean(keySmart, on);
    if (std::exchange(m_smartSaving, on) != on)
        emit smartSavingChanged();
    updateTransmit();
}

void AppModel::setBackgroundListening(bool on) {
    m_prefs.setBoolean(keyBgListen, on);
    if (std::exchange(m_backgroundListening, on) != on)
        emit backgroundListeningChanged();
    updateAudioProfile();
}

void AppModel::setRawWithHeadphones(bool raw) {
    m_prefs.setBoolean(keyRawHeadphones, raw);
    if (std::exchange(m_rawWithHeadphones, raw) != raw)
        emit rawWithHeadphonesChanged();
    applyAudioSettings();
}

void AppModel::setBitRate(int bitsPerSecond) {
    m_prefs.setInteger(keyBitrate, bitsPerSecond);
    if (std::exchange(m_bitRate, bitsPerSecond) != bitsPerSecond)
        emit bitRateChanged();
    applyAudioSettings();
}

void AppModel::setBlackScreen(bool on) {
    if (std::exchange(m_blackScreen, on) != on)
        emit blackScreenChanged();
    blackScreenDidChange();
}

void AppModel::setUnreadNotes(int count) {
    if (std::exchange(m_unreadNotes, count) != count)
        emit unreadNotesChanged();
}

void AppModel::setPaired(bool paired) {
    if (std::exchange(m_paired, paired) != paired)
        emit pairedChanged();
}

void AppModel::setCode(const QString& code) {
    if (std::exchange(m_code, code) != code)
        emit codeChanged();
}

void AppModel::setRole(const QString& role) {
    if (std::exchange(m_role, role) != role)
        emit roleChanged();
}

void AppModel::setPendingJoinCode(const QString& code) {
    if (m_pendingJoinCode.isNull() == code.isNull() && m_pendingJoinCode == code)
        return;
    m_pendingJoinCode = code;
    emit pendingJoinCodeChanged();
}

void AppModel::setLink(LinkState link) {
    if (std::exchange(m_link, link) != link)
        emit linkChanged();
}

void AppModel::setPartner(const PartnerInfo& partner) {
    if (m_partner == partner)
        return;
    m_partner = partner;
    emit partnerChanged();
}

void AppModel::setLocked(bool locked) {
    if (std::exchange(m_locked, locked) != locked)
        emit lockedChanged();
}

void AppModel::setToast(const QString& text) {
    if (m_toast.isNull() == text.isNull() && m_toast == text)
        return;
    m_toast = text;
    emit toastChanged();
}

void AppModel::setNotes(const QList<Note>& notes) {
    if (m_notes == notes)
        return;
    m_notes = notes;
    emit notesChanged();
}

void AppModel::start() {
    if (!m_paired || m_started)
        return;
    m_started = true;
    m_battery.setMonitoringEnabled(true);

    QPointer<AppModel> self(this);
    if (m_notifications) {
        // Reminders are scheduled whatever the answer: a refused authorization only keeps
        // the system from showing them.
        m_notifications->requestAuthorization([self](bool) {
            if (self)
                self->scheduleExpiryReminders();
        });
    }
    m_recordPermission.request([self](bool granted) {
        if (!self)
            return;
        //% "Microphone access is off: your partner cannot hear you."
        if (!granted)
            self->showToast(localized(QT_TRID_NOOP("toast.micDenied")));
        self->updateAudioProfile();
    });

    connectRelay();
    // Also when the address was refused: the link then shows connecting until the next start.
    setLink(LinkState::connecting);

    startPushToTalk();
    startMicPoll();
    watchJoinedCode();
}

void AppModel::scenePhaseChanged(ScenePhase phase) {
    switch (phase) {
    case ScenePhase::background:
        m_isForeground = false;
        if (m_micPoll)
            m_micPoll->stop();
        if (m_pttDown)
            releaseTalk();
        if (m_mode == AppMode::walkie && !m_locked)
            setBlackScreen(false);
        // A Linux process is not suspended in the background: no background task is needed
        // to finish the audio switch.
        updateAudioProfile();
        syncLive();
        break;
    case ScenePhase::active:
        m_isForeground = true;
        scheduleExpiryReminders();
        m_relay.kick();
        updateAudioProfile();
        refreshMicMode();
        startMicPoll();
        syncLive();
        break;
    case ScenePhase::inactive:
        break;
    }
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

} // namespace amarel

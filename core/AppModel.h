#pragma once

#include "audio/AudioEngine.h"
#include "audio/MicMode.h"
#include "core/AppMode.h"
#include "core/AppServices.h"
#include "core/EndToEnd.h"
#include "core/LinkState.h"
#include "core/Note.h"
#include "core/NoteListModel.h"
#include "core/NoteStore.h"
#include "core/PartnerInfo.h"
#include "core/ReceivedIds.h"
#include "core/QmlEnums.h"
#include "core/ScenePhase.h"
#include "device/Haptics.h"
#include "device/LiveActivityController.h"
#include "device/PushToTalkBridge.h"
#include "device/SigningInfo.h"
#include "relay/RelayClient.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace amarel {

class Timer;

// The one model of the program: everything the screens show and every decision. Lives on
// the main thread for the whole process. Optional strings (`pendingJoinCode`, `toast`) are
// null QStrings when absent.
class AppModel final : public QObject, public RelayClientDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool paired READ paired NOTIFY pairedChanged)
    Q_PROPERTY(QString myName READ myName WRITE setMyName NOTIFY myNameChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(QString role READ role NOTIFY roleChanged)
    Q_PROPERTY(QString serverURL READ serverURL WRITE setServerURL NOTIFY serverURLChanged)
    Q_PROPERTY(QString pendingJoinCode READ pendingJoinCode NOTIFY pendingJoinCodeChanged)
    Q_PROPERTY(amarel::AppModes::Value mode READ modeValue WRITE setModeValue NOTIFY modeChanged)
    Q_PROPERTY(amarel::LinkStates::Value link READ linkValue NOTIFY linkChanged)
    Q_PROPERTY(amarel::PartnerInfo partner READ partner NOTIFY partnerChanged)
    Q_PROPERTY(bool transmitting READ transmitting NOTIFY transmittingChanged)
    Q_PROPERTY(bool recordingNote READ recordingNote NOTIFY recordingNoteChanged)
    Q_PROPERTY(bool pttDown READ pttDown NOTIFY pttDownChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(bool openMic READ openMic NOTIFY openMicChanged)
    Q_PROPERTY(float myLevel READ myLevel NOTIFY myLevelChanged)
    Q_PROPERTY(float partnerLevel READ partnerLevel NOTIFY partnerLevelChanged)
    Q_PROPERTY(float incomingTouch READ incomingTouch NOTIFY incomingTouchChanged)
    Q_PROPERTY(amarel::NoteListModel* notes READ noteList CONSTANT)
    Q_PROPERTY(int unreadNotes READ unreadNotes WRITE setUnreadNotes NOTIFY unreadNotesChanged)
    Q_PROPERTY(QString toast READ toast NOTIFY toastChanged)
    Q_PROPERTY(bool blackScreen READ blackScreen WRITE setBlackScreen NOTIFY blackScreenChanged)
    Q_PROPERTY(amarel::MicModes::Value desiredMicMode READ desiredMicModeValue NOTIFY
                   desiredMicModeChanged)
    // The system's mode, meaningful only while activeMicModeKnown.
    Q_PROPERTY(
        amarel::MicModes::Value activeMicMode READ activeMicModeValue NOTIFY activeMicModeChanged)
    Q_PROPERTY(bool activeMicModeKnown READ activeMicModeKnown NOTIFY activeMicModeChanged)
    Q_PROPERTY(bool speakerOn READ speakerOn WRITE setSpeakerOn NOTIFY speakerOnChanged)
    Q_PROPERTY(bool smartSaving READ smartSaving WRITE setSmartSaving NOTIFY smartSavingChanged)
    Q_PROPERTY(bool backgroundListening READ backgroundListening WRITE setBackgroundListening NOTIFY
                   backgroundListeningChanged)
    Q_PROPERTY(bool rawWithHeadphones READ rawWithHeadphones WRITE setRawWithHeadphones NOTIFY
                   rawWithHeadphonesChanged)
    Q_PROPERTY(int bitRate READ bitRate WRITE setBitRate NOTIFY bitRateChanged)
    Q_PROPERTY(amarel::PushToTalkBridge::Status pttStatus READ pttStatus NOTIFY pttStatusChanged)
    Q_PROPERTY(QString partnerDisplayName READ partnerDisplayName NOTIFY partnerChanged)
    Q_PROPERTY(bool micModeMismatch READ micModeMismatch NOTIFY micModeMismatchChanged)
    // What keeps the program from working as it should, for the person ("" when nothing).
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    // Why the relay cannot be reached, while it cannot; "" otherwise.
    Q_PROPERTY(QString linkProblem READ linkProblem NOTIFY linkProblemChanged)
    // The partner unpaired on its side: nobody reads this room any more.
    Q_PROPERTY(bool pairingEnded READ pairingEnded NOTIFY pairingEndedChanged)
    // This device joined with a code that nobody has opened for two minutes.
    Q_PROPERTY(bool codeUnanswered READ codeUnanswered NOTIFY codeUnansweredChanged)
    Q_PROPERTY(bool notesVisible READ notesVisible WRITE setNotesVisible NOTIFY notesVisibleChanged)
    // The audio engine's voice gate, read under the engine's lock.
    Q_PROPERTY(bool smartGate READ smartGate NOTIFY smartGateChanged)
    // Voice notes played from the notes screen, one at a time.
    Q_PROPERTY(QString playingNote READ playingNote NOTIFY playingNoteChanged)
    Q_PROPERTY(double noteProgress READ noteProgress NOTIFY noteProgressChanged)
    Q_PROPERTY(double noteSpeed READ noteSpeed WRITE setNoteSpeed NOTIFY noteSpeedChanged)
    // Encryption with the partner: on while what goes to it is sealed and no changed key waits;
    // the safety number once its key is pinned ("" before) and the one a changed key would
    // give ("" while none waits); the warnings; the choice to send unencrypted to a partner
    // that stopped encrypting.
    Q_PROPERTY(bool encryptionOn READ encryptionOn NOTIFY encryptionChanged)
    Q_PROPERTY(QString safetyNumber READ safetyNumber NOTIFY encryptionChanged)
    Q_PROPERTY(QString newSafetyNumber READ newSafetyNumber NOTIFY encryptionChanged)
    Q_PROPERTY(bool partnerKeyChanged READ partnerKeyChanged NOTIFY encryptionChanged)
    Q_PROPERTY(bool encryptionStopped READ encryptionStopped NOTIFY encryptionChanged)
    Q_PROPERTY(bool sendClearAllowed READ sendClearAllowed WRITE setSendClearAllowed NOTIFY
                   encryptionChanged)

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

    // Observable state.
    bool paired() const { return m_paired; }
    QString myName() const { return m_myName; }
    void setMyName(const QString& name);
    QString code() const { return m_code; }
    QString role() const { return m_role; }
    QString serverURL() const { return m_serverURL; }
    void setServerURL(const QString& url);
    QString pendingJoinCode() const { return m_pendingJoinCode; }
    AppMode mode() const { return m_mode; }
    void setMode(AppMode mode);
    AppModes::Value modeValue() const { return AppModes::Value(m_mode); }
    void setModeValue(AppModes::Value mode) { setMode(AppMode(mode)); }
    LinkState link() const { return m_link; }
    LinkStates::Value linkValue() const { return LinkStates::Value(m_link); }
    const PartnerInfo& partner() const { return m_partner; }
    bool transmitting() const { return m_transmitting; }
    bool recordingNote() const { return m_recordingNote; }
    bool pttDown() const { return m_pttDown; }
    bool locked() const { return m_locked; }
    bool openMic() const { return m_openMic; }
    float myLevel() const { return m_myLevel; }
    float partnerLevel() const { return m_partnerLevel; }
    float incomingTouch() const { return m_incomingTouch; }
    const QList<Note>& notes() const { return m_notes; }
    NoteListModel* noteList();
    int unreadNotes() const { return m_unreadNotes; }
    void setUnreadNotes(int count);
    QString toast() const { return m_toast; }
    bool blackScreen() const { return m_blackScreen; }
    void setBlackScreen(bool on);
    MicMode desiredMicMode() const { return m_desiredMicMode; }
    std::optional<MicMode> activeMicMode() const { return m_activeMicMode; }
    MicModes::Value desiredMicModeValue() const { return MicModes::Value(m_desiredMicMode); }
    MicModes::Value activeMicModeValue() const {
        return MicModes::Value(m_activeMicMode.value_or(MicMode::wideSpectrum));
    }
    bool activeMicModeKnown() const { return m_activeMicMode.has_value(); }
    bool speakerOn() const { return m_speakerOn; }
    void setSpeakerOn(bool on);
    bool smartSaving() const { return m_smartSaving; }
    void setSmartSaving(bool on);
    bool backgroundListening() const { return m_backgroundListening; }
    void setBackgroundListening(bool on);
    bool rawWithHeadphones() const { return m_rawWithHeadphones; }
    void setRawWithHeadphones(bool raw);
    int bitRate() const { return m_bitRate; }
    void setBitRate(int bitsPerSecond);
    PushToTalkBridge::Status pttStatus() const { return m_pttStatus; }
    bool smartGate() const { return m_audio.smartGate(); }
    QString problem() const { return m_problem; }
    QString linkProblem() const { return m_linkProblem; }
    bool pairingEnded() const { return m_pairingEnded; }
    bool codeUnanswered() const { return m_codeUnanswered; }
    // Tries the relay again now instead of after the back-off.
    Q_INVOKABLE void retryNow();
    // The window closed and the program keeps listening: said once, in a notification, with
    // how to quit.
    void keptRunningInBackground();

    // Plain state.
    bool isForeground() const { return m_isForeground; }
    bool started() const { return m_started; }
    bool notesVisible() const { return m_notesVisible; }
    void setNotesVisible(bool visible);
    RelayClient& relay() const { return m_relay; }
    AudioEngine& audio() const { return m_audio; }
    PushToTalkBridge* ptt() const { return m_ptt.get(); }
    SigningInfo* signingInfo() const { return m_signing.get(); }
    // The pairing secret is kept by a keyring (not in a user-only file).
    bool secretInKeyring() const;

    // Lifecycle.
    Q_INVOKABLE void start();
    void scenePhaseChanged(ScenePhase phase);

    // Pairing and join links.
    static QString generateCode();
    static QString normalize(const QString& code);
    // The code in pasted text: from a join link, a group "XXXX-XXXX" or eight code characters
    // standing alone; "" when it holds none.
    static QString findCode(const QString& text);
    // Why a typed relay address cannot be used, "" when it can: a ws:// or wss:// address
    // with a host (a bare host means wss://), plain ws:// only to this computer or the home
    // network.
    static QString serverAddressProblem(const QString& serverURL);
    Q_INVOKABLE void pair(const QString& code, const QString& role);
    Q_INVOKABLE void unpair();
    void handle(const QUrl& url);
    // The same for a URL as the system handed it over, with its scheme as written.
    Q_INVOKABLE void handle(const QString& urlText);
    // The relay URL for a server address as the user typed it; none when it is empty,
    // contains `placeholderHost` or does not parse.
    static std::optional<QUrl> relayURL(const QString& serverURL, const QString& placeholderHost,
                                        const QString& code, const QString& role,
                                        const QString& secret);
    static QString joinLink(const QString& code);

    // Partner state.
    QString partnerDisplayName() const;
    bool partnerReachable() const;
    // The "state" message that sendState() would send now.
    Msg stateMessage() const;

    Q_INVOKABLE void showToast(const QString& text);

    // Talk control (walkie and together screens).
    Q_INVOKABLE void pttPress();
    Q_INVOKABLE void pttRelease();
    Q_INVOKABLE void toggleLock();
    Q_INVOKABLE void toggleOpenMic();

    // Microphone modes (mic mode bar).
    void selectMicMode(MicMode mode);
    Q_INVOKABLE void selectMicMode(amarel::MicModes::Value mode) { selectMicMode(MicMode(mode)); }
    // The system's mode is known and differs from the chosen one.
    bool micModeMismatch() const;

    // Notes, nudges and touches.
    // Sends what fits in one note (500 characters, 8 KiB) and gives back the rest, which the
    // draft keeps: nothing typed is dropped.
    Q_INVOKABLE QString sendNote(const QString& text);
    static NoteDraft noteDraft(const QString& text);
    void sendNudge(Haptics::Pattern pattern);
    // By the pattern's raw name ("heartbeat"); a name of no pattern sends nothing.
    Q_INVOKABLE void sendNudge(const QString& patternName);
    Q_INVOKABLE void sendTouch(double intensity, double sharpness, bool force);

    // Touch pad (touch sheet): a finger at (x, y) on a pad of that size, clamped into it, felt
    // here and sent; `first` for the first point of a drag. Gives the clamped point.
    Q_INVOKABLE QPointF padTouch(double x, double y, double width, double height, bool first);
    // The finger left the pad: stops the vibration here and at the partner.
    Q_INVOKABLE void padRelease();

    // Voice notes played from the notes screen. The id of the one playing ("" when none),
    // the share of it played, and the speed (1, 1.5 or 2; kept in the preferences).
    QString playingNote() const { return m_playingNote; }
    double noteProgress() const { return m_noteProgress; }
    double noteSpeed() const { return m_noteSpeed; }
    // Other speeds than 1, 1.5 and 2 are ignored.
    void setNoteSpeed(double speed);
    // Plays the voice note, or stops it when it is the one playing. A note that cannot play
    // gives the toast "toast.cantPlay".
    Q_INVOKABLE void toggleNote(const QString& id);
    Q_INVOKABLE void stopNote();
    // A partner's voice note that has not been played on this device yet.
    bool isUnplayed(const QString& id) const { return m_unplayed.contains(id); }

    // Encryption with the partner.
    bool encryptionOn() const;
    QString safetyNumber() const;
    QString newSafetyNumber() const;
    bool partnerKeyChanged() const;
    bool encryptionStopped() const;
    bool sendClearAllowed() const;
    void setSendClearAllowed(bool allowed);
    // Takes the partner's changed key as its own from now on, when `newSafetyNumber` is the
    // number that key gives (what the person compared); false otherwise.
    Q_INVOKABLE bool trustPartnerKey(const QString& newSafetyNumber);
    const EndToEnd& endToEnd() const { return m_e2e; }
    // The bundle entry "AmarelE2EEnabled" is not "NO".
    static bool encryptionSwitchedOn(const BundleInfo& bundle);

    // RelayClientDelegate.
    void relayConnectionChanged(bool connected) override;
    void relayReceived(const Msg& msg) override;
    void relayReceivedAudio(const QByteArray& frame) override;
    void relayReplaced() override;
    void relayFailed(const RelayFailure& failure) override;

signals:
    void pairedChanged();
    void myNameChanged();
    void codeChanged();
    void roleChanged();
    void serverURLChanged();
    void pendingJoinCodeChanged();
    void modeChanged();
    void linkChanged();
    void partnerChanged();
    void transmittingChanged();
    void recordingNoteChanged();
    void pttDownChanged();
    void lockedChanged();
    void openMicChanged();
    void myLevelChanged();
    void partnerLevelChanged();
    void incomingTouchChanged();
    void notesChanged();
    void unreadNotesChanged();
    void toastChanged();
    void blackScreenChanged();
    void desiredMicModeChanged();
    void activeMicModeChanged();
    void speakerOnChanged();
    void smartSavingChanged();
    void backgroundListeningChanged();
    void rawWithHeadphonesChanged();
    void bitRateChanged();
    void pttStatusChanged();
    // A "state" from the partner was applied to `partner` (also when nothing changed).
    void partnerStateReceived();
    void micModeMismatchChanged();
    void notesVisibleChanged();
    void problemChanged();
    void linkProblemChanged();
    void pairingEndedChanged();
    void codeUnansweredChanged();
    void smartGateChanged();
    void playingNoteChanged();
    void noteProgressChanged();
    void noteSpeedChanged();
    void unplayedChanged(const QString& id);
    void encryptionChanged();

private:
    void readPreferences();
    void observeIntents();
    void observeBattery();

    // Connects with the relay URL of the pairing; without its secret, tries again later.
    void connectRelay();
    void retrySecretLater();

    void updateLink();
    void sendHello();
    void sendState();
    void receiveWelcome(const Msg& msg);
    void receivePresence(const Msg& msg);
    void receiveHello(const Msg& msg);
    void receiveState(const Msg& msg);

    void setPaired(bool paired);
    void setCode(const QString& code);
    void setRole(const QString& role);
    void setPendingJoinCode(const QString& code);
    void setLink(LinkState link);
    void setPartner(const PartnerInfo& partner);
    void setLocked(bool locked);
    void setToast(const QString& text);
    void setNotes(const QList<Note>& notes);

    // Notes
    // False when the notes file could not be written.
    bool addNote(const Note& note);
    bool saveNotes();
    // Adds a received note and acknowledges it once saved.
    void keepReceived(const Note& note);
    Msg noteMessage(const Note& note) const;
    void setStatus(const QString& id, Note::Status status);
    void ack(const QString& id);
    void notifyIfNeeded(const QString& body);
    bool acknowledgedAgain(const QString& id);
    Note receivedNote(const QString& id, const Msg& msg) const;
    void announceReceived(const QString& body);
    void receiveNote(const Msg& msg);
    void receiveVoice(const Msg& msg);
    void receiveNudge(const Msg& msg);
    void receiveTouch(const Msg& msg);

    // Calls into the components: each one is the single place its call goes.
    void wireAudioEngine();
    // What the person must know because the program cannot do its work, most serious first;
    // `problem` shows the first present one.
    enum class Problem {
        audioFailed,
        notesNotSaved,
        secretNotStored,
        partnerKeyChanged,
        encryptionStopped
    };
    void wireProblems();
    void setProblem(Problem problem, bool present);
    void setLinkProblem(const QString& text);
    void setPairingEnded(bool ended);
    void setCodeUnanswered(bool unanswered);
    void receiveBye(const Msg& msg);
    void watchJoinedCode();
    void applyAudioSettings();
    void silenceAudio();
    void endLiveActivities();
    void renamePushToTalkPartner();
    std::optional<QDateTime> installExpiry() const;
    void modeDidChange();
    void updateTransmit();
    void updateAudioProfile();
    void syncLive();
    void blackScreenDidChange();
    void releaseTalk();
    void flushPlayback();
    void playHaptic(const QString& pattern);
    void touchHaptic(float intensity, float sharpness);
    bool playVoiceNote(const QByteArray& voice);
    void chirp(bool up);
    void receiveFrame(const QByteArray& frame);
    void scheduleExpiryReminders();
    void startPushToTalk();
    void startMicPoll();
    void refreshMicMode();
    void flushPending();
    void dispatchToLaterStage(const Msg& msg);
    void heartbeatIntent();

    // Encryption with the partner.
    bool sendToPartner(const Msg& msg);
    void sendFrameToPartner(const QByteArray& frame);
    void refused(const Msg& msg);
    void loadEncryption();
    void forgetEncryption();
    void encryptionDidChange();
    void partnerOffered(const Msg& hello);
    void dispatch(const Msg& msg);
    void setPttStatus(const PushToTalkBridge::Status& status);

    // Voice notes played from the notes screen.
    void followNotePlayback();
    void setPlayingNote(QString id, double progress);
    void restoreNotePlayback();
    void setUnplayed(const QString& id, bool unplayed);
    void saveUnplayed();

    // Talk control
    void startNoteRecording();
    void stopNoteRecording();
    // Latch, open microphone, held talk and a recording all end (the recording is discarded).
    void endAllTalk();
    void setPttDown(bool down);
    void setRecordingNote(bool recording);

    Clock& m_clock;
    Preferences& m_prefs;
    SecretStore& m_secrets;
    const BundleInfo& m_bundle;
    Battery& m_battery;
    TimeZoneSource& m_timeZone;
    RecordPermission& m_recordPermission;
    RelayClient& m_relay;
    AudioEngine& m_audio;
    Haptics& m_haptics;
    LiveActivityController m_live;
    Screen& m_screen;
    MicModeService& m_micModes;
    std::function<std::unique_ptr<PushToTalkPortal>()> m_pushToTalkPortal;
    std::unique_ptr<SigningInfo> m_signing;
    std::unique_ptr<PushToTalkBridge> m_ptt;
    Notifications* m_notifications;
    IntentCenter* m_intents;
    NoteStore m_noteStore;
    // Beyond the history kept: a note the relay delivers again long after is known.
    ReceivedIds m_receivedIds;
    EndToEnd m_e2e;

    // Observable fields, in declaration order.
    bool m_paired = false;
    QString m_myName;
    QString m_code;
    QString m_role;
    QString m_serverURL;
    QString m_pendingJoinCode;
    AppMode m_mode = AppMode::walkie;
    LinkState m_link = LinkState::offline;
    PartnerInfo m_partner;
    bool m_transmitting = false;
    bool m_recordingNote = false;
    bool m_pttDown = false;
    bool m_locked = false;
    bool m_openMic = false;
    float m_myLevel = 0;
    float m_partnerLevel = 0;
    float m_incomingTouch = 0;
    QList<Note> m_notes;
    int m_unreadNotes = 0;
    QString m_toast;
    bool m_blackScreen = false;
    MicMode m_desiredMicMode = MicMode::wideSpectrum;
    std::optional<MicMode> m_activeMicMode;
    bool m_speakerOn = true;
    bool m_smartSaving = true;
    bool m_backgroundListening = true;
    bool m_rawWithHeadphones = true;
    int m_bitRate = 24000;
    PushToTalkBridge::Status m_pttStatus = PushToTalkBridge::Status::disabled();

    // Plain fields.
    bool m_isForeground = true;
    std::unique_ptr<Timer> m_micPoll;
    std::unique_ptr<Timer> m_noteTimer;
    std::unique_ptr<Timer> m_toastRemoval;
    QDateTime m_lastTouchSent;
    double m_savedBrightness = 0.5;
    // The black screen has dimmed the display and saved its brightness.
    bool m_screenDimmed = false;
    bool m_started = false;
    bool m_notesVisible = false;
    // Received notes kept only in memory: the file could not be written. Not acknowledged, so
    // the relay delivers them again.
    QSet<QString> m_unsavedReceived;
    bool m_toldNotesUnsaved = false;
    bool m_toldReplaced = false;
    std::unique_ptr<Timer> m_secretRetry;
    double m_secretBackoff = 1.0;
    bool m_toldKeyring = false;
    NoteListModel* m_noteList = nullptr;
    QString m_problem;
    QString m_linkProblem;
    bool m_pairingEnded = false;
    bool m_codeUnanswered = false;
    std::unique_ptr<Timer> m_joinWait;
    std::array<bool, 5> m_problems{};
    QString m_playingNote;
    double m_noteProgress = 0.0;
    double m_noteSpeed = 1.0;
    std::unique_ptr<Timer> m_notePoll;
    // Kept in its own file beside the notes (the notes file's format stays as it is) and
    // never sent.
    QSet<QString> m_unplayed;
};

} // namespace amarel

Q_DECLARE_METATYPE(amarel::PushToTalkBridge::Status)

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/LinkState.h"
#include "core/PartnerInfo.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace amarel {

class BundleInfo;
class Clock;
class Encryption;
class Haptics;
class Preferences;
class RelayClient;
struct RelayFailure;
class SecretStore;
class Settings;
class TimeZoneSource;
class Timer;
struct Msg;

// The pairing with the partner and the link to it: the code and role this device holds, the
// relay connection, the partner's last known state, and why the link is down. Optional strings
// (`pendingJoinCode`) are null QStrings when absent.
class Pairing final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.pairing")
    Q_PROPERTY(bool paired READ paired NOTIFY pairedChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(QString role READ role NOTIFY roleChanged)
    Q_PROPERTY(QString pendingJoinCode READ pendingJoinCode NOTIFY pendingJoinCodeChanged)
    Q_PROPERTY(amarel::LinkStates::Value link READ link NOTIFY linkChanged)
    Q_PROPERTY(amarel::PartnerInfo partner READ partner NOTIFY partnerChanged)
    Q_PROPERTY(QString partnerDisplayName READ partnerDisplayName NOTIFY partnerChanged)
    // The partner is there to talk to: the link is up and the partner online.
    Q_PROPERTY(bool partnerReachable READ partnerReachable NOTIFY partnerReachableChanged)
    // The partner talks to us now: over a link that is up (in together mode too).
    Q_PROPERTY(bool partnerTalking READ partnerTalking NOTIFY partnerTalkingChanged)
    // The partner talks in a walkie turn (its open microphone in together mode is no turn).
    Q_PROPERTY(bool partnerTakesTurn READ partnerTakesTurn NOTIFY partnerTalkingChanged)
    // The partner's microphone mode by raw value while the link is up; "" otherwise.
    Q_PROPERTY(
        QString shownPartnerMicMode READ shownPartnerMicMode NOTIFY shownPartnerMicModeChanged)
    // Why the relay cannot be reached, while it cannot; "" otherwise.
    Q_PROPERTY(QString linkProblem READ linkProblem NOTIFY linkProblemChanged)
    // The partner unpaired on its side: nobody reads this room any more.
    Q_PROPERTY(bool ended READ ended NOTIFY endedChanged)
    // This device joined with a code that nobody has opened for two minutes.
    Q_PROPERTY(bool codeUnanswered READ codeUnanswered NOTIFY codeUnansweredChanged)
    // The new pairing's secret is on its way to the keyring, which may be asking for a
    // password first; the pairing is in use meanwhile.
    Q_PROPERTY(bool savingSecret READ savingSecret NOTIFY savingSecretChanged)

public:
    struct Services {
        Clock& clock;
        Preferences& prefs;
        SecretStore& secrets;
        const BundleInfo& bundle;
        TimeZoneSource& timeZone;
        RelayClient& relay;
        Haptics& haptics;
        const Settings& settings;
        Encryption& encryption;
    };
    // What the other concerns do when the pairing or the partner changes; AppModel fills
    // them in.
    struct Effects {
        std::function<void(const QString&)> toast;
        // The store answered the write of a new pairing's secret (not for one unpaired since).
        std::function<void(bool stored)> secretStored;
        // A pairing was made (after its own state is set) and the program starts on it.
        std::function<void(const QString& role)> paired;
        // Before anything of an unpairing, and after the connection is gone.
        std::function<void()> leaving;
        std::function<void()> left;
        std::function<void()> sendState;
        std::function<void()> resendNotes;
        // The link state changed through the relay or the partner.
        std::function<void()> linkUpdated;
        // The partner's state as the live activity shows it changed.
        std::function<void()> partnerUpdated;
        // The partner's sound stops: what is queued of it is dropped.
        std::function<void()> partnerSilenced;
        // The partner that was online left: talk to it ends.
        std::function<void()> partnerWentOffline;
        // The partner began or ended a walkie turn.
        std::function<void(bool talking)> partnerTurn;
        std::function<void()> partnerRenamed;
    };

    Pairing(Services services, QObject* parent = nullptr);
    ~Pairing() override;

    Effects effects;

    static constexpr int codeLength = 8;

    static QString generateCode();
    static QString normalize(const QString& code);
    // The code in pasted text: from a join link, a group "XXXX-XXXX" or eight code characters
    // standing alone; "" when it holds none.
    static QString findCode(const QString& text);
    // Why a typed relay address cannot be used, "" when it can: a ws:// or wss:// address
    // with a host (a bare host means wss://), plain ws:// only to this computer or the home
    // network.
    static QString serverAddressProblem(const QString& serverURL);
    // The relay URL for a server address as the user typed it; none when it is empty,
    // contains `placeholderHost` or does not parse.
    static std::optional<QUrl> relayURL(const QString& serverURL, const QString& placeholderHost,
                                        const QString& code, const QString& role,
                                        const QString& secret);
    static QString joinLink(const QString& code);

    bool paired() const { return m_paired; }
    QString code() const { return m_code; }
    QString role() const { return m_role; }
    QString pendingJoinCode() const { return m_pendingJoinCode; }
    LinkState link() const { return m_link; }
    const PartnerInfo& partner() const { return m_partner; }
    QString partnerDisplayName() const;
    bool partnerReachable() const;
    bool partnerTalking() const;
    bool partnerTakesTurn() const { return partnerTalking() && m_partner.mode == AppMode::Walkie; }
    QString shownPartnerMicMode() const;
    QString linkProblem() const { return m_linkProblem; }
    bool ended() const { return m_ended; }
    bool codeUnanswered() const { return m_codeUnanswered; }
    bool savingSecret() const { return m_savingSecret; }
    // The relay connection was started on this pairing.
    bool started() const { return m_started; }

    Q_INVOKABLE void pair(const QString& code, const QString& role);
    Q_INVOKABLE void unpair();
    void handle(const QUrl& url);
    // The same for a URL as the system handed it over, with its scheme as written.
    Q_INVOKABLE void handle(const QString& urlText);
    // Tries the relay again now instead of after the back-off.
    Q_INVOKABLE void retryNow();

    // Connects with the relay URL of the pairing; from then on `started`.
    void connectToPartner();
    // A joined code nobody opens is told after two minutes.
    void watchJoinedCode();
    void sendHello();

    // What the relay reports.
    void connectionChanged(bool connected);
    void replaced();
    void failed(const RelayFailure& failure);
    // The partner's messages about itself and the pairing.
    void receiveWelcome(const Msg& msg);
    void receivePresence(const Msg& msg);
    void receiveHello(const Msg& msg);
    void receiveState(const Msg& msg);
    void receiveBye(const Msg& msg);

signals:
    void pairedChanged();
    void codeChanged();
    void roleChanged();
    void pendingJoinCodeChanged();
    void linkChanged();
    void partnerChanged();
    void partnerReachableChanged();
    void partnerTalkingChanged();
    void shownPartnerMicModeChanged();
    // A "state" from the partner was applied to `partner` (also when nothing changed).
    void partnerStateReceived();
    void linkProblemChanged();
    void endedChanged();
    void codeUnansweredChanged();
    void savingSecretChanged();

private:
    void connectRelay();
    void retrySecretLater();
    void updateLink();
    void setPaired(bool paired);
    void setCode(const QString& code);
    void setRole(const QString& role);
    void setPendingJoinCode(const QString& code);
    void setLink(LinkState link);
    void setPartner(const PartnerInfo& partner);
    // Emits what changed of the partner's reachability and talk since these readings.
    struct Shown {
        bool reachable;
        bool talking;
        bool turn;
        QString micMode;
    };
    Shown shown() const;
    void announce(const Shown& before);
    void setLinkProblem(const QString& text);
    void setEnded(bool ended);
    void setCodeUnanswered(bool unanswered);
    void setSavingSecret(bool saving);
    void toast(const QString& text);
    void run(const std::function<void()>& effect);

    Clock& m_clock;
    Preferences& m_prefs;
    SecretStore& m_secrets;
    const BundleInfo& m_bundle;
    TimeZoneSource& m_timeZone;
    RelayClient& m_relay;
    Haptics& m_haptics;
    const Settings& m_settings;
    Encryption& m_encryption;

    bool m_paired = false;
    QString m_code;
    QString m_role;
    QString m_pendingJoinCode;
    LinkState m_link = LinkState::Offline;
    PartnerInfo m_partner;
    QString m_linkProblem;
    bool m_ended = false;
    bool m_codeUnanswered = false;
    bool m_savingSecret = false;
    // Names the latest secret write; an answer to an earlier one is not this pairing's.
    quint64 m_secretWrite = 0;
    bool m_started = false;
    bool m_toldReplaced = false;
    bool m_toldKeyring = false;
    double m_secretBackoff = 1.0;
    std::unique_ptr<Timer> m_secretRetry;
    std::unique_ptr<Timer> m_joinWait;
};

} // namespace amarel

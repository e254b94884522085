// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/present/Present.h"

#include "core/AppModel.h"
#include "core/NoteText.h"
#include "device/SigningInfo.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "ui/present/CodeText.h"
#include "ui/present/EmojiText.h"
#include "ui/present/ExpiryText.h"
#include "ui/present/Formatted.h"
#include "ui/present/HeaderText.h"
#include "ui/present/InfoBarText.h"
#include "ui/present/MicModeText.h"
#include "ui/present/ReplayText.h"
#include "ui/present/SettingsText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QProcess>
#include <cmath>

// Used only by create() for its error message.
Q_LOGGING_CATEGORY(lcPresent, "amarel.present")

namespace amarel {
namespace {

// The instance QML receives. setQmlInstance sets it, and the destructor clears it.
Present* qmlInstance = nullptr;

// Ten minutes, the period at which the expiry banner is re-read, since its choice changes as time
// passes.
constexpr Milliseconds expiryRefresh{600'000};

} // namespace

// Every getter recomputes from the model and the clock, and nothing is cached. The connections
// below only emit notify signals so that QML reads again.
Present::Present(AppModel& model, Services services, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_clock(services.clock)
    , m_bundle(services.bundle)
    , m_signing(services.signing)
    , m_languageCommand(std::move(services.languageSettingsCommand))
    , m_chooseSystemMicMode(std::move(services.chooseSystemMicMode))
    , m_minuteTimer(m_clock.createTimer())
    , m_expiryTimer(m_clock.createTimer())
    , m_replayTimer(m_clock.createTimer()) {
    // Partner and link changes touch the header, the info bar and the expiry banner. The partner's
    // expiry counts only while connected.
    for (auto signal : {&Pairing::partnerChanged, &Pairing::linkChanged}) {
        connect(&model.pairing(), signal, this, &Present::headerChanged);
        connect(&model.pairing(), signal, this, &Present::infoChanged);
        connect(&model.pairing(), signal, this, &Present::expiryChanged);
    }
    connect(&model.microphone(), &Microphone::desiredModeChanged, this, &Present::micModeChanged);
    connect(&model.microphone(), &Microphone::activeModeChanged, this, &Present::micModeChanged);
    // The push-to-talk status and pairing both feed the settings texts.
    connect(&model.talk(), &Talk::pttStatusChanged, this, &Present::settingsChanged);
    connect(&model.pairing(), &Pairing::pairedChanged, this, &Present::settingsChanged);

    // Single-shot and rescheduled on each firing, so the partner clock is re-read right at each
    // minute boundary.
    m_minuteTimer->setSingleShot(true);
    m_minuteTimer->setCallback([this] {
        emit infoChanged();
        scheduleMinuteRefresh();
    });
    scheduleMinuteRefresh();
    m_expiryTimer->setCallback([this] { emit expiryChanged(); });
    // Starts the expiry refresh period of expiryRefresh.
    m_expiryTimer->start(expiryRefresh);

    // Single-shot like the minute timer, so each refresh lands one whole minute further after the
    // replay's end.
    m_replayTimer->setSingleShot(true);
    m_replayTimer->setCallback([this] {
        emit replayChanged();
        scheduleReplayRefresh();
    });
    // A Replay change re-reads the texts and restarts the timing, which stops the timer once
    // nothing can be replayed.
    connect(&model.replay(), &Replay::changed, this, [this] {
        emit replayChanged();
        scheduleReplayRefresh();
    });
}

void Present::scheduleReplayRefresh() {
    const Replay& replay = m_model.replay();
    if (!replay.canReplay()) {
        m_replayTimer->stop();
        return;
    }
    // Take a replay that ended 150 s ago: intoMinute is 30000, so the timer fires in 30000 ms, at
    // 180 s. The max keeps an end time after now from giving more than 60000 ms.
    const qint64 intoMinute = replay.endedAt().msecsTo(m_clock.now()) % 60'000;
    m_replayTimer->start(Milliseconds(60'000 - std::max<qint64>(0, intoMinute)));
}

QString Present::replayLabel() const {
    return amarel::replayLabel(m_model.replay().replaying());
}

// Empty while nothing can be replayed.
QString Present::replayDetail() const {
    const Replay& replay = m_model.replay();
    if (!replay.canReplay())
        return QString();
    return amarel::replayDetail(replay.length(), replay.agoSeconds());
}

QString Present::keepLabel() const {
    return amarel::keepLabel();
}

Present::~Present() {
    // Cleared only if it still points here, so an instance set later is not dropped.
    if (qmlInstance == this)
        qmlInstance = nullptr;
}

void Present::setQmlInstance(Present* present) {
    qmlInstance = present;
}

// Same pattern as the HeadsetTalk singleton: C++ keeps ownership, and it returns null when called
// before setQmlInstance.
Present* Present::create(QQmlEngine*, QJSEngine*) {
    if (!qmlInstance) {
        qCCritical(lcPresent) << "Present is used from QML before the program set it";
        return nullptr;
    }
    QJSEngine::setObjectOwnership(qmlInstance, QJSEngine::CppOwnership);
    return qmlInstance;
}

void Present::scheduleMinuteRefresh() {
    const QDateTime now = m_clock.now();
    // At 12:00:45.300, intoMinute is 45300, so the timer fires in 14700 ms. Minutes are counted on
    // epoch milliseconds.
    const qint64 intoMinute = now.toMSecsSinceEpoch() % 60'000;
    m_minuteTimer->start(Milliseconds(60'000 - intoMinute));
}

QString Present::avatarLetter() const {
    return amarel::avatarLetter(m_model.pairing().partner().name);
}

QString Present::statusText() const {
    // Each of the three status getters calls linkStatus again and takes one field.
    return linkStatus(m_model.pairing().link(), m_model.pairing().partnerDisplayName()).text;
}

QString Present::statusTone() const {
    return linkStatus(m_model.pairing().link(), m_model.pairing().partnerDisplayName()).tone;
}

bool Present::statusGlow() const {
    return linkStatus(m_model.pairing().link(), m_model.pairing().partnerDisplayName()).glow;
}

bool Present::partnerTimeShown() const {
    // Each partner-time getter reads the clock again, so all three agree only within the same
    // minute.
    return partnerTime(m_model.pairing().partner().tzText(), m_clock.now()).shown;
}

QString Present::partnerTimeText() const {
    return partnerTime(m_model.pairing().partner().tzText(), m_clock.now()).text;
}

QString Present::partnerTimeIcon() const {
    return partnerTime(m_model.pairing().partner().tzText(), m_clock.now()).icon;
}

bool Present::batteryShown() const {
    // The battery is shown only while connected and only after the partner reported a level. The
    // text and icon getters return empty otherwise.
    return m_model.pairing().link() == LinkState::Connected &&
           m_model.pairing().partner().battery.has_value();
}

QString Present::batteryText() const {
    return batteryShown() ? amarel::batteryText(*m_model.pairing().partner().battery) : QString();
}

QString Present::batteryIcon() const {
    return batteryShown() ? amarel::batteryIcon(*m_model.pairing().partner().battery,
                                                m_model.pairing().partner().charging)
                          : QString();
}

bool Present::partnerMutedShown() const {
    // The mute mark is shown while connected and the partner's speaker is off.
    return m_model.pairing().link() == LinkState::Connected &&
           !m_model.pairing().partner().speakerOn;
}

namespace {

// Without signing information there is no own expiry, so only the partner's can produce a banner.
ExpiryChoice choice(const AppModel& model, const SigningInfo* signing, const QDateTime& now) {
    return chooseExpiryBanner(now, signing ? signing->expirationDate() : std::nullopt,
                              model.pairing().link() == LinkState::Connected,
                              model.pairing().partner().appExpires);
}

} // namespace

QString Present::expiryBanner() const {
    return expiryBannerName(choice(m_model, m_signing, m_clock.now()).kind);
}

QString Present::expiryMessage() const {
    const ExpiryChoice banner = choice(m_model, m_signing, m_clock.now());
    // remainingText comes from m_signing even for the partner banner, so without signing
    // information the message stays empty.
    if (banner.kind == ExpiryChoice::Kind::none || !m_signing)
        return {};
    return amarel::expiryMessage(banner.kind, m_model.pairing().partnerDisplayName(),
                                 m_signing->remainingText(banner.date));
}

QString Present::expiryAction() const {
    return amarel::expiryAction(choice(m_model, m_signing, m_clock.now()).kind);
}

void Present::openRefresher() {
    // Does nothing without signing information.
    if (m_signing)
        m_signing->openRefresher();
}

QString Present::micMismatchText() const {
    return amarel::micMismatchText(m_model.microphone().activeMode(),
                                   m_model.microphone().desiredMode());
}

QString Present::pttText() const {
    return amarel::pttText(m_model.talk().pttStatus());
}

QString Present::versionText() const {
    // Short and build version from the bundle's two version keys.
    return amarel::versionText(m_bundle.value(QStringLiteral("CFBundleShortVersionString")),
                               m_bundle.value(QStringLiteral("CFBundleVersion")));
}

QString Present::expiresText() const {
    return amarel::expiresText(m_signing ? m_signing->expirationDate() : std::nullopt);
}

bool Present::secretInKeyring() const {
    return m_model.secretInKeyring();
}

QString Present::serverPlaceholder() const {
    const QJsonValue host = m_bundle.value(QStringLiteral("AmarelPlaceholderHost"));
    // The bundle's placeholder host wins; otherwise the fallback is a name in the reserved
    // .invalid domain.
    return host.isString() ? host.toString() : QStringLiteral("relay.example.invalid");
}

QString Present::serverHint() const {
    const QJsonValue builtIn = m_bundle.value(QStringLiteral("AmarelServerURL"));
    // A built-in relay counts only when it is a string that is not blank after trimming; the hint
    // then names it trimmed.
    if (builtIn.isString() && !builtIn.toString().trimmed().isEmpty())
        //% "This build comes with the relay %1. Both of you must use the same one."
        return formatted(qtTrId("onb.server.builtIn"), {builtIn.toString().trimmed()});
    //% "Amarel talks through a relay server: enter its address. Both of you must use the same one."
    return qtTrId("onb.server.needed");
}

QString Present::serverProblem(const QString& text) const {
    return Pairing::serverAddressProblem(text);
}

bool Present::openLanguageSettings() {
    // The first element is the program and the rest are its arguments. An empty command, or a
    // failed start, returns false.
    if (m_languageCommand.isEmpty())
        return false;
    return QProcess::startDetached(m_languageCommand.first(), m_languageCommand.mid(1));
}

void Present::chooseSystemMicMode(MicModes::Value mode) {
    // Ignored when no chooser was given.
    if (m_chooseSystemMicMode)
        m_chooseSystemMicMode(mode);
}

QString Present::displayCode(const QString& code) const {
    return amarel::displayCode(code);
}

QString Present::joinFieldText(const QString& text) const {
    return amarel::joinFieldText(text);
}

QString Present::noteRichText(const QString& text) const {
    return emojiRichText(text);
}

QString Present::noteCounter(const QString& draft) const {
    // The counter appears from 400 characters, or whenever the draft is over the limit. A draft of
    // 412 characters shows "412/" followed by the limit.
    constexpr qsizetype shownFrom = 400;
    const NoteDraft counted = Notes::noteDraft(draft);
    if (counted.characters < shownFrom && !counted.over)
        return {};
    return QStringLiteral("%1/%2").arg(counted.characters).arg(counted.limit);
}

QString Present::noteOverflow(const QString& draft) const {
    const NoteDraft counted = Notes::noteDraft(draft);
    // The notice appears only for an overlong draft.
    if (!counted.over)
        return {};
    //% "Too long for one note: Send sends the first part and keeps the rest here."
    return qtTrId("notes.overflow");
}

QVariantMap Present::joinFieldEdit(const QString& before, const QString& typed) const {
    const JoinFieldEdit edit = amarel::joinFieldEdit(before, typed);
    // The edit is handed to QML as a map with the keys "text" and "refused".
    return {{QStringLiteral("text"), edit.text}, {QStringLiteral("refused"), edit.refused}};
}

QString Present::normalizedCode(const QString& text) const {
    return Pairing::normalize(text);
}

QString Present::generateCode() const {
    return Pairing::generateCode();
}

QString Present::joinLink(const QString& code) const {
    return Pairing::joinLink(code);
}

QString Present::shareMessage(const QString& code) const {
    //% "Join me on Amarel with the code %1"
    return formatted(qtTrId("onb.share.message"), {amarel::displayCode(code)});
}

bool Present::nameValid(const QString& name) const {
    // A name of only whitespace is invalid.
    return !name.trimmed().isEmpty();
}

void Present::copyToClipboard(const QString& text) const {
    // Nothing is copied when the application has no clipboard.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString Present::noteSpoken(bool fromMe, const QString& text, bool isVoice, double seconds,
                            const QString& status, const QDateTime& time) const {
    // A throwaway Note holding only what noteSpokenText reads. A voice note gets an empty payload
    // plus its length, and a text note gets its text.
    Note note;
    note.fromMe = fromMe;
    note.ts = time;
    // A status string that is not recognised reads as received.
    note.status = Note::statusFromRaw(status).value_or(Note::Status::received);
    if (isVoice) {
        note.voice = QByteArray();
        note.seconds = seconds;
    } else {
        note.text = text;
    }
    const QString author =
        fromMe ? m_model.settings().myName() : m_model.pairing().partnerDisplayName();
    return noteSpokenText(note, author);
}

QString Present::padSpoken(const QVariant& finger, double width, double height) const {
    // Without a point, for example when no finger is down, the pad's keyboard instructions are
    // spoken instead of values.
    if (finger.isNull() || !finger.canConvert<QPointF>())
        //% "Arrow keys: up and down for strength, left and right for sharpness; "
        //% "Enter starts and stops"
        return qtTrId("a11y.padKeys");
    const QPointF point = finger.toPointF();
    // Rounds a fraction to whole percent: 0.456 gives "46".
    const auto percent = [](double value) { return QString::number(std::lround(value * 100)); };
    //% "Strength %1 %, sharpness %2 %"
    return formatted(qtTrId("a11y.padValues"), {percent(Touches::padIntensity(point.y(), height)),
                                                percent(Touches::padSharpness(point.x(), width))});
}

void Present::setReducedMotion(bool reduced) {
    // std::exchange returns the old value, so the signal fires only on a real change.
    if (std::exchange(m_reducedMotion, reduced) != reduced)
        emit reducedMotionChanged();
}

} // namespace amarel

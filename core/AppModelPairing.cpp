#include "core/AppModel.h"

#include "core/Characters.h"
#include "core/Localized.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace amarel {
namespace {

const QString alphabet = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789");
constexpr int codeLength = 8;
const QString secretName = QStringLiteral("secret");

bool isLetterOrNumber(const QString& cluster) {
    // A character counts by its first code point (a letter with its accents is a letter).
    const char32_t first = cluster.at(0).isHighSurrogate() && cluster.size() > 1
                               ? QChar::surrogateToUcs4(cluster.at(0), cluster.at(1))
                               : cluster.at(0).unicode();
    return QChar::isLetterOrNumber(first);
}

QString makeSecret() {
    // Two random UUIDs, upper-case hexadecimal, without hyphens: 64 characters.
    QString secret;
    for (int i = 0; i < 2; ++i)
        secret += QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return secret.remove(QLatin1Char('-'));
}

} // namespace

QString AppModel::generateCode() {
    // 248 is the largest multiple of 31 up to 256: bytes from 248 on would favour the first
    // eight characters, so they are drawn again.
    constexpr quint32 limit = 256 - 256 % 31;
    QString code;
    while (code.size() < codeLength) {
        const quint32 byte = QRandomGenerator::system()->generate() & 0xFF;
        if (byte >= limit)
            continue;
        code += alphabet.at(int(byte % quint32(alphabet.size())));
    }
    return code;
}

QString AppModel::normalize(const QString& code) {
    const QString upper = code.toUpper();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, upper);
    QString kept;
    int count = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1 && count < codeLength;
         end = finder.toNextBoundary()) {
        const QString cluster = upper.mid(start, end - start);
        start = end;
        if (cluster.isEmpty() || !isLetterOrNumber(cluster))
            continue;
        kept += cluster;
        ++count;
    }
    return kept;
}

QString AppModel::joinLink(const QString& code) {
    return QStringLiteral("amarel://join?code=") + code;
}

void AppModel::pair(const QString& code, const QString& role) {
    const QString secret = makeSecret();
    m_prefs.setString(QStringLiteral("code"), code);
    m_prefs.setString(QStringLiteral("role"), role);
    setProblem(Problem::secretNotStored, !m_secrets.write(secretName, secret));
    setCode(code);
    setRole(role);
    setPaired(true);
    // A fresh identity for every pairing; nothing of an earlier partner is kept.
    m_e2e.forget(false);
    m_receivedIds.clear();
    m_e2e.load(role);
    m_e2e.create();
    encryptionDidChange();
    setPendingJoinCode(QString());
    start();
}

void AppModel::unpair() {
    // Every talk state ends first, so nothing of it carries over to a new pairing; the
    // partner still hears that we stopped.
    endAllTalk();
    // When the connection was open the client first reports its loss (partner offline).
    m_relay.disconnect();
    silenceAudio();
    endLiveActivities();
    if (m_micPoll)
        m_micPoll->stop();
    if (m_secretRetry)
        m_secretRetry->stop();
    m_secretBackoff = 1.0;
    for (const char* key : {"code", "role", "partnerName", "partnerTZ"})
        m_prefs.remove(QString::fromLatin1(key));
    m_secrets.remove(secretName);
    forgetEncryption();
    m_noteStore.save({});
    m_receivedIds.clear();
    m_unsavedReceived.clear();
    stopNote();
    setNotes({});
    m_unplayed.clear();
    saveUnplayed();
    setPartner(PartnerInfo());
    setCode(QString());
    setRole(QString());
    setPaired(false);
    m_started = false;
    setLink(LinkState::offline);
}

void AppModel::handle(const QString& urlText) {
    // QUrl lower-cases schemes; the scheme must be exactly "amarel" as written.
    const qsizetype colon = urlText.indexOf(QLatin1Char(':'));
    if (colon <= 0 || QStringView(urlText).left(colon) != u"amarel")
        return;
    handle(QUrl(urlText));
}

void AppModel::handle(const QUrl& url) {
    if (url.scheme() != QLatin1String("amarel"))
        return;
    const QUrlQuery query(url);
    if (query.isEmpty())
        return;
    // The first "code" item; QUrlQuery keeps items in order.
    const auto items = query.queryItems(QUrl::FullyDecoded);
    const auto it = std::find_if(items.begin(), items.end(), [](const auto& item) {
        return item.first == QLatin1String("code");
    });
    if (it == items.end() || it->second.isEmpty())
        return;
    const QString normalized = normalize(it->second);
    if (characterCount(normalized) == codeLength && !m_paired)
        setPendingJoinCode(normalized);
}

void AppModel::connectRelay() {
    if (m_secretRetry)
        m_secretRetry->stop();
    const QJsonValue placeholder = m_bundle.value(QStringLiteral("AmarelPlaceholderHost"));
    // The secret is read only once the address is known to be usable.
    const QString trimmed = m_serverURL.trimmed();
    const QString host = placeholder.isString() ? placeholder.toString() : QString();
    if (trimmed.isEmpty() || (!host.isEmpty() && trimmed.contains(host))) {
        //% "The relay address is not valid. Check it in the settings."
        showToast(localized(QT_TRID_NOOP("toast.badServer")));
        return;
    }
    const std::optional<QString> secret = readSecretMigrating(m_secrets, m_prefs, secretName);
    if (!secret && m_secrets.lastReadFailed()) {
        // Without the secret the relay refuses us: wait for the keyring instead.
        retrySecretLater();
        return;
    }
    m_secretBackoff = 1.0;
    if (const auto url = relayURL(m_serverURL, host, m_code, m_role, secret.value_or(QString())))
        m_relay.connect(*url);
    else
        //% "The relay address is not valid. Check it in the settings."
        showToast(localized(QT_TRID_NOOP("toast.badServer")));
}

void AppModel::retrySecretLater() {
    if (!std::exchange(m_toldKeyring, true))
        //% "The keyring is locked or not answering. Amarel connects as soon as it can read the "
        //% "pairing secret."
        showToast(localized(QT_TRID_NOOP("toast.keyringLocked")));
    if (!m_secretRetry) {
        m_secretRetry = m_clock.createTimer();
        m_secretRetry->setSingleShot(true);
        QPointer<AppModel> self(this);
        m_secretRetry->setCallback([self] {
            if (self && self->m_started)
                self->connectRelay();
        });
    }
    const double delay = m_secretBackoff;
    m_secretBackoff = std::min(m_secretBackoff * 2.0, RelayClient::MaximumBackoff);
    m_secretRetry->start(Milliseconds(qint64(delay * 1000.0)));
}

std::optional<QUrl> AppModel::relayURL(const QString& serverURL, const QString& placeholderHost,
                                       const QString& code, const QString& role,
                                       const QString& secret) {
    QString text = serverURL.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!placeholderHost.isEmpty() && text.contains(placeholderHost))
        return std::nullopt;
    if (!text.contains(QLatin1String("://")))
        text.prepend(QStringLiteral("https://"));
    // Literal, case-sensitive: a scheme typed in capitals reaches the parser as typed.
    text.replace(QStringLiteral("https://"), QStringLiteral("wss://"));
    text.replace(QStringLiteral("http://"), QStringLiteral("ws://"));
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    text += QStringLiteral("/room/") + code + QStringLiteral("/ws?role=") + role +
            QStringLiteral("&secret=") + secret;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace amarel

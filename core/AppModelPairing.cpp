#include "core/AppModel.h"

#include "core/Characters.h"
#include "platform/BundleInfo.h"
#include "platform/Preferences.h"
#include "platform/SecretStore.h"

#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <QUuid>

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
    setPendingJoinCode(QString());
    start();
}

void AppModel::unpair() {
    // When the connection was open the client first reports its loss (partner offline).
    m_relay.disconnect();
    silenceAudio();
    endLiveActivities();
    if (m_micPoll)
        m_micPoll->stop();
    for (const char* key : {"code", "role", "partnerName", "partnerTZ"})
        m_prefs.remove(QString::fromLatin1(key));
    m_secrets.remove(secretName);
    m_noteStore.save({});
    setNotes({});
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

QString AppModel::readSecret() {
    return readSecretMigrating(m_secrets, m_prefs, secretName).value_or(QString());
}

std::optional<QUrl> AppModel::relayURL() {
    const QJsonValue placeholder = m_bundle.value(QStringLiteral("AmarelPlaceholderHost"));
    // The secret is read only once the address is known to be usable.
    const QString trimmed = m_serverURL.trimmed();
    const QString host = placeholder.isString() ? placeholder.toString() : QString();
    if (trimmed.isEmpty() || (!host.isEmpty() && trimmed.contains(host)))
        return std::nullopt;
    return relayURL(m_serverURL, host, m_code, m_role, readSecret());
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

#include "core/AppModel.h"

#include "core/Characters.h"
#include "core/FreshId.h"
#include "core/Localized.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/SecretStore.h"

#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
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

QString AppModel::findCode(const QString& text) {
    // A join link names its code outright.
    static const QRegularExpression link(QStringLiteral(R"(amarel://join\?(?:[^\s]*&)?code=([^&\s#]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch fromLink = link.match(text);
    if (fromLink.hasMatch()) {
        const QString code = normalize(QUrl::fromPercentEncoding(fromLink.captured(1).toUtf8()));
        if (characterCount(code) == codeLength)
            return code;
    }
    // Two groups of four as the screens show a code, standing apart from other words.
    static const QRegularExpression group(
        QStringLiteral(R"((?<![\p{L}\p{N}])([\p{L}\p{N}]{4})-([\p{L}\p{N}]{4})(?![\p{L}\p{N}-]))"));
    const QRegularExpressionMatch fromGroup = group.match(text);
    if (fromGroup.hasMatch())
        return normalize(fromGroup.captured(1) + fromGroup.captured(2));
    // Eight characters of the alphabet standing alone. Among words ("whatever" is one), only
    // a run written as codes are, in capitals or with a digit.
    static const QRegularExpression word(QStringLiteral(R"([\p{L}\p{N}]+)"));
    const QString trimmed = text.trimmed();
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString run = it.next().captured(0);
        if (run.size() != codeLength)
            continue;
        const QString upper = run.toUpper();
        const bool fromAlphabet = std::all_of(upper.begin(), upper.end(),
                                              [](QChar c) { return alphabet.contains(c); });
        const bool written = run == upper || std::any_of(run.begin(), run.end(),
                                                         [](QChar c) { return c.isDigit(); });
        if (fromAlphabet && (written || run == trimmed))
            return upper;
    }
    return {};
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
    // The partner learns that nobody is left in the room (kept by the relay while it is away);
    // it leaves before the connection closes.
    if (m_relay.isConnected() && !m_pairingEnded) {
        Msg bye(MsgType::bye);
        bye.id = freshId();
        bye.store = true;
        sendToPartner(bye);
    }
    // When the connection was open the client first reports its loss (partner offline).
    m_relay.stop();
    setLinkProblem({});
    silenceAudio();
    endLiveActivities();
    if (m_micPoll)
        m_micPoll->stop();
    if (m_secretRetry)
        m_secretRetry->stop();
    m_secretBackoff = 1.0;
    for (const char* key : {"code", "role", "partnerName", "partnerTZ", "partnerLeft"})
        m_prefs.remove(QString::fromLatin1(key));
    setPairingEnded(false);
    if (m_joinWait)
        m_joinWait->stop();
    setCodeUnanswered(false);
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

void AppModel::receiveBye(const Msg& msg) {
    // Acknowledged like a note, so that a relay that kept it lets it go.
    if (msg.id && !msg.id->isEmpty())
        ack(*msg.id);
    if (m_pairingEnded)
        return;
    m_prefs.setBoolean(QStringLiteral("partnerLeft"), true);
    setPairingEnded(true);
    //% "%1 ended the pairing"
    showToast(localized(QT_TRID_NOOP("toast.pairingEnded"), partnerDisplayName()));
}

void AppModel::setPairingEnded(bool ended) {
    if (std::exchange(m_pairingEnded, ended) != ended)
        emit pairingEndedChanged();
}

void AppModel::setCodeUnanswered(bool unanswered) {
    if (std::exchange(m_codeUnanswered, unanswered) != unanswered)
        emit codeUnansweredChanged();
}

void AppModel::watchJoinedCode() {
    // Only the joiner waits on someone else's code: the creator knows it made it.
    if (m_role != QLatin1String("b") || !m_partner.name.isEmpty())
        return;
    if (!m_joinWait) {
        m_joinWait = m_clock.createTimer();
        m_joinWait->setSingleShot(true);
        QPointer<AppModel> self(this);
        m_joinWait->setCallback([self] {
            if (self && self->m_paired && self->m_partner.name.isEmpty() &&
                !self->m_partner.online)
                self->setCodeUnanswered(true);
        });
    }
    m_joinWait->start(Milliseconds(120'000));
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
    setLinkProblem({});
    QString addressProblem = serverAddressProblem(trimmed);
    if (addressProblem.isEmpty() && !host.isEmpty() && trimmed.contains(host))
        addressProblem = localized(QT_TRID_NOOP("server.invalid"));
    if (!addressProblem.isEmpty()) {
        //% "The relay address is not valid. Check it in the settings."
        showToast(localized(QT_TRID_NOOP("toast.badServer")));
        setLinkProblem(addressProblem);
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
        m_relay.start(*url);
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
    m_secretBackoff = std::min(m_secretBackoff * 2.0, RelayClient::kMaxBackoff);
    m_secretRetry->start(Milliseconds(qint64(delay * 1000.0)));
}

namespace {

// This computer or the home network: where a relay may be reached without TLS.
bool localHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive))
        return true;
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    bool mapped = false;
    const QHostAddress v4(address.toIPv4Address(&mapped));
    if (mapped)
        address = v4;
    static const auto local = {
        QHostAddress::parseSubnet(QStringLiteral("127.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("::1/128")),
        QHostAddress::parseSubnet(QStringLiteral("fe80::/10")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
    };
    return std::any_of(local.begin(), local.end(),
                       [&address](const auto& net) { return address.isInSubnet(net); });
}

} // namespace

QString AppModel::serverAddressProblem(const QString& serverURL) {
    const QString text = serverURL.trimmed();
    if (text.isEmpty())
        //% "Enter the address of a relay server. Both of you must use the same one."
        return localized(QT_TRID_NOOP("server.missing"));
    //% "This is not a relay address. It looks like wss://relay.example.org"
    const QString notAnAddress = localized(QT_TRID_NOOP("server.invalid"));
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
        return notAnAddress;
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    // As typed: the relay URL replaces only lower-case schemes.
    const QString scheme = schemeEnd < 0 ? QStringLiteral("wss") : text.left(schemeEnd);
    const QUrl url(schemeEnd < 0 ? QStringLiteral("wss://") + text : text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return notAnAddress;
    const bool plain = scheme == QLatin1String("ws") || scheme == QLatin1String("http");
    if (!plain && scheme != QLatin1String("wss") && scheme != QLatin1String("https"))
        //% "A relay address begins with wss:// (or ws:// on this computer or your home network)."
        return localized(QT_TRID_NOOP("server.scheme"));
    if (plain && !localHost(url.host()))
        //% "Unencrypted ws:// is only for this computer or your home network: use wss://%1"
        return localized(QT_TRID_NOOP("server.plain"), url.host());
    return {};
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

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Pairing codes, join links and relay addresses: pure functions of what the person typed.
#include "core/Pairing.h"

#include "core/Characters.h"
#include "core/Localized.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace amarel {
namespace {

const QString alphabet = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789");

bool isLetterOrNumber(const QString& cluster) {
    // A character counts by its first code point (a letter with its accents is a letter).
    const char32_t first = cluster.at(0).isHighSurrogate() && cluster.size() > 1
                               ? QChar::surrogateToUcs4(cluster.at(0), cluster.at(1))
                               : cluster.at(0).unicode();
    return QChar::isLetterOrNumber(first);
}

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

QString Pairing::generateCode() {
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

QString Pairing::normalize(const QString& code) {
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

QString Pairing::findCode(const QString& text) {
    // A join link names its code outright.
    static const QRegularExpression link(
        QStringLiteral(R"(amarel://join\?(?:[^\s]*&)?code=([^&\s#]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch fromLink = link.match(text);
    if (fromLink.hasMatch()) {
        QString code = normalize(QUrl::fromPercentEncoding(fromLink.captured(1).toUtf8()));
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
        QString upper = run.toUpper();
        const bool fromAlphabet =
            std::all_of(upper.begin(), upper.end(), [](QChar c) { return alphabet.contains(c); });
        const bool written = run == upper || std::any_of(run.begin(), run.end(),
                                                         [](QChar c) { return c.isDigit(); });
        if (fromAlphabet && (written || run == trimmed))
            return upper;
    }
    return {};
}

QString Pairing::joinLink(const QString& code) {
    return QStringLiteral("amarel://join?code=") + code;
}

QString Pairing::serverAddressProblem(const QString& serverURL) {
    const QString text = serverURL.trimmed();
    if (text.isEmpty())
        //% "Enter the address of a relay server. Both of you must use the same one."
        return localized(QT_TRID_NOOP("server.missing"));
    //% "This is not a relay address. It looks like wss://relay.example.org"
    QString notAnAddress = localized(QT_TRID_NOOP("server.invalid"));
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

std::optional<QUrl> Pairing::relayURL(const QString& serverURL, const QString& placeholderHost,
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

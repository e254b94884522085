#include "server/UpgradeRequest.h"

#include <QList>
#include <QStringDecoder>

namespace amarel {
namespace {

constexpr QByteArrayView kPathPrefix = "/room/";
constexpr QByteArrayView kPathSuffix = "/ws";

UpgradeCheck refuse(int status) {
    UpgradeCheck check;
    check.status = status;
    return check;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict percent-decoding: a '%' must be followed by two hexadecimal digits.
bool percentDecode(QByteArrayView in, QByteArray& out) {
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        if (i + 2 >= in.size())
            return false;
        const int high = hexValue(in[i + 1]);
        const int low = hexValue(in[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out.append(char(high * 16 + low));
        i += 2;
    }
    return true;
}

bool decodeCode(QByteArrayView segment, QString& code) {
    QByteArray bytes;
    if (!percentDecode(segment, bytes))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    code = utf8.decode(bytes);
    if (utf8.hasError() || code.isEmpty())
        return false;
    qsizetype characters = 0;
    for (auto it = code.cbegin(); it != code.cend(); ++it) {
        char32_t cp = it->unicode();
        if (it->isHighSurrogate() && it + 1 != code.cend()) {
            cp = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (QChar::category(cp) == QChar::Other_Control || cp == '/')
            return false;
        if (++characters > kMaxCodeLength)
            return false;
    }
    return true;
}

bool isHexSecret(QByteArrayView value) {
    if (value.size() != 64)
        return false;
    for (char c : value) {
        if (hexValue(c) < 0)
            return false;
    }
    return true;
}

// True when the comma-separated header value holds `token` (case-insensitive).
bool hasToken(QByteArrayView value, QByteArrayView token) {
    for (QByteArrayView part : QByteArray(value.data(), value.size()).split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

UpgradeCheck checkRoomTarget(QByteArrayView target) {
    const qsizetype queryStart = target.indexOf('?');
    const QByteArrayView path = queryStart < 0 ? target : target.first(queryStart);
    if (!path.startsWith(kPathPrefix) || !path.endsWith(kPathSuffix) ||
        path.size() <= kPathPrefix.size() + kPathSuffix.size())
        return refuse(404);
    const QByteArrayView segment =
        path.sliced(kPathPrefix.size(), path.size() - kPathPrefix.size() - kPathSuffix.size());
    if (segment.contains('/'))
        return refuse(404);

    UpgradeCheck check;
    if (!decodeCode(segment, check.room.code))
        return refuse(400);
    if (queryStart < 0)
        return refuse(400);

    bool haveRole = false;
    bool haveSecret = false;
    const QByteArrayView query = target.sliced(queryStart + 1);
    for (QByteArrayView pair : QByteArray(query.data(), query.size()).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            return refuse(400);
        const QByteArrayView key = pair.first(eq);
        const QByteArrayView value = pair.sliced(eq + 1);
        if (key == "role" && !haveRole && (value == "a" || value == "b")) {
            haveRole = true;
            check.room.role = value[0];
        } else if (key == "secret" && !haveSecret && isHexSecret(value)) {
            haveSecret = true;
            check.room.secret = QByteArray(value.data(), value.size()).toLower();
        } else {
            return refuse(400);
        }
    }
    if (!haveRole || !haveSecret)
        return refuse(400);
    return check;
}

UpgradeCheck checkUpgradeRequest(QByteArrayView head) {
    const QList<QByteArray> lines = QByteArray(head.data(), head.size()).split('\n');
    if (lines.isEmpty())
        return refuse(400);
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine[2] != "HTTP/1.1")
        return refuse(400);
    if (requestLine[0] != "GET")
        return refuse(405);

    UpgradeCheck check = checkRoomTarget(requestLine[1]);
    if (check.status != 0)
        return check;

    bool upgrade = false;
    bool connectionUpgrade = false;
    bool key = false;
    QByteArray version;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return refuse(400);
        const QByteArray name = line.first(colon).trimmed().toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == "upgrade")
            upgrade = hasToken(value, "websocket");
        else if (name == "connection")
            connectionUpgrade = hasToken(value, "upgrade");
        else if (name == "sec-websocket-key")
            key = !value.isEmpty();
        else if (name == "sec-websocket-version")
            version = value;
    }
    if (!upgrade || !connectionUpgrade || !key)
        return refuse(400);
    if (version != "13")
        return refuse(426);
    return check;
}

QByteArray httpRefusal(int status) {
    QByteArrayView reason = "Bad Request";
    switch (status) {
    case 403:
        reason = "Forbidden";
        break;
    case 404:
        reason = "Not Found";
        break;
    case 405:
        reason = "Method Not Allowed";
        break;
    case 426:
        reason = "Upgrade Required";
        break;
    case 429:
        reason = "Too Many Requests";
        break;
    case 431:
        reason = "Request Header Fields Too Large";
        break;
    case 503:
        reason = "Service Unavailable";
        break;
    default:
        break;
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason.toByteArray() +
                          "\r\nConnection: close\r\nContent-Length: 0\r\n";
    if (status == 405)
        response += "Allow: GET\r\n";
    if (status == 426)
        response += "Sec-WebSocket-Version: 13\r\n";
    return response + "\r\n";
}

} // namespace amarel

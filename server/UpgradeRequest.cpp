// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/UpgradeRequest.h"

#include <QList>
#include <QStringDecoder>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/verb.hpp>
#include <optional>

namespace amarel {
namespace {

// A target such as "/room/abc/ws?role=a&secret=..." matches both.
constexpr QByteArrayView kPathPrefix = "/room/";
constexpr QByteArrayView kPathSuffix = "/ws";
// A base64 nonce of 16 bytes, the longest key Beast's accept takes.
constexpr qsizetype kMaxWebSocketKeyLength = 24;

// The room is left default; callers look only at the status.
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
        // Two characters must follow the '%': for "ab%4" (size 4), i = 2 and i + 2 = 4 fails.
        if (i + 2 >= in.size())
            return false;
        const int high = hexValue(in[i + 1]);
        const int low = hexValue(in[i + 2]);
        if (high < 0 || low < 0)
            return false;
        // "%2F" yields '/', which decodeCode() then refuses, as it does a decoded control
        // character.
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
    // Characters are counted as code points, so a surrogate pair counts once against
    // kMaxCodeLength.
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

// Either case of hexadecimal digit is accepted; the caller lower-cases the secret.
bool isHexSecret(QByteArrayView value) {
    if (value.size() != 64)
        return false;
    for (char c : value) {
        if (hexValue(c) < 0)
            return false;
    }
    return true;
}

QByteArrayView view(boost::beast::string_view text) {
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

// True when the comma-separated header value holds `token` (case-insensitive).
bool hasToken(QByteArrayView value, QByteArrayView token) {
    // Parts are trimmed before comparing, so "keep-alive, Upgrade" holds "upgrade".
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
    // A target that does not have the room path shape answers 404 rather than 400; "/room//ws" has
    // size 9 = 6 + 3 and is refused, so the segment is never empty.
    if (!path.startsWith(kPathPrefix) || !path.endsWith(kPathSuffix) ||
        path.size() <= kPathPrefix.size() + kPathSuffix.size())
        return refuse(404);
    const QByteArrayView segment =
        path.sliced(kPathPrefix.size(), path.size() - kPathPrefix.size() - kPathSuffix.size());
    // "/room/a/b/ws" gives the segment "a/b" and is refused here; an encoded "%2F" passes this
    // test but fails in decodeCode().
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
    // Values are taken as they stand, not percent-decoded. Any pair without '=', a repeated or
    // unknown key, or an empty pair from a trailing '&' refuses the request.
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
            // Lower-casing makes the same secret in either case give equal RoomRequest values.
            check.room.secret = QByteArray(value.data(), value.size()).toLower();
        } else {
            return refuse(400);
        }
    }
    if (!haveRole || !haveSecret)
        return refuse(400);
    return check;
}

UpgradeCheck checkUpgradeRequest(const HttpRequest& request) {
    namespace http = boost::beast::http;
    // Beast encodes HTTP/1.1 as 11.
    if (request.version() != 11)
        return refuse(400);
    if (request.method() != http::verb::get)
        return refuse(405);

    UpgradeCheck check = checkRoomTarget(view(request.target()));
    if (check.status != 0)
        return check;

    // Read as Beast's accept reads them, so that what is admitted here is what it completes:
    // a header given twice counts as its first value.
    const auto value = [&](http::field name) -> std::optional<QByteArrayView> {
        const auto it = request.find(name);
        if (it == request.end())
            return std::nullopt;
        return view(it->value());
    };
    const std::optional<QByteArrayView> key = value(http::field::sec_websocket_key);
    if (!value(http::field::host) ||
        !hasToken(value(http::field::connection).value_or(""), "upgrade") ||
        !hasToken(value(http::field::upgrade).value_or(""), "websocket") || !key ||
        key->isEmpty() || key->size() > kMaxWebSocketKeyLength)
        return refuse(400);
    // A missing header gives nullopt, which compares unequal to "13", so it is answered 426 like a
    // wrong version.
    if (value(http::field::sec_websocket_version) != QByteArrayView("13"))
        return refuse(426);
    return check;
}

// An incomplete or complete head is not refused, which the 0 signals.
int headRefusalStatus(RequestHead::State state) {
    switch (state) {
    case RequestHead::State::tooLarge:
        return 431;
    case RequestHead::State::malformed:
        return 400;
    case RequestHead::State::incomplete:
    case RequestHead::State::complete:
        break;
    }
    return 0;
}

HttpResponse httpRefusal(int status) {
    namespace http = boost::beast::http;
    // Every refusal closes the connection; 405 and 426 add the header the client needs to retry.
    HttpResponse response(http::int_to_status(unsigned(status)), 11);
    response.set(http::field::connection, "close");
    if (status == 405)
        response.set(http::field::allow, "GET");
    if (status == 426)
        response.set(http::field::sec_websocket_version, "13");
    // Content-Length 0 tells the client no body follows.
    response.content_length(0);
    return response;
}

} // namespace amarel

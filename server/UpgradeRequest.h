// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/RequestHead.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace amarel {

// What a WebSocket upgrade at "/room/{code}/ws?role={a|b}&secret={64 hex}" asks for.
struct RoomRequest {
    QString code;      // percent-decoded, 1 to kMaxCodeLength characters
    char role = 0;     // 'a' or 'b'
    QByteArray secret; // 64 hexadecimal digits, lower-cased

    bool operator==(const RoomRequest&) const = default;
};

// The verdict on a request: status 0 lets the upgrade go on with `room`; any other value is
// the HTTP status to answer instead.
struct UpgradeCheck {
    int status = 0;
    RoomRequest room;
};

inline constexpr qsizetype kMaxCodeLength = 64;

// Checks the request target alone (the part after the method).
UpgradeCheck checkRoomTarget(QByteArrayView target);

// Checks a parsed request head: an HTTP/1.1 GET with the headers of a version 13 WebSocket
// upgrade and a room target.
UpgradeCheck checkUpgradeRequest(const HttpRequest& request);

// The verdict on a head that ended before it was complete: 431 when it outgrew the limit,
// otherwise 400; 0 while it is still incomplete.
int headRefusalStatus(RequestHead::State state);

// A response with no body that ends the exchange.
HttpResponse httpRefusal(int status);

} // namespace amarel

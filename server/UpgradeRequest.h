#pragma once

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

inline constexpr qsizetype kMaxRequestHeadBytes = 8192;
inline constexpr qsizetype kMaxCodeLength = 64;

// Checks the request target alone (the part after the method).
UpgradeCheck checkRoomTarget(QByteArrayView target);

// Checks a whole request head, up to and including the empty line: a GET with the headers of a
// version 13 WebSocket upgrade and a room target.
UpgradeCheck checkUpgradeRequest(QByteArrayView head);

// A complete response with no body that ends the exchange.
QByteArray httpRefusal(int status);

} // namespace amarel

// What a stranger's first bytes meet: the relay's reading of the request head (health check,
// upgrade to a room) and Beast's parser, which reads the same bytes for the WebSocket handshake.
#include "server/HealthCheck.h"
#include "server/UpgradeRequest.h"

#include <QList>
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Says which promise broke before stopping.
[[noreturn]] void broken(int line) {
    std::fprintf(stderr, "broken at line %d\n", line);
    std::abort();
}
#define check(condition) ((condition) ? void() : broken(__LINE__))

bool isLowerHex(const QByteArray& value) {
    for (char c : value) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// A room the relay would admit is one it can name safely in its store and logs.
void checkAdmitted(const amarel::RoomRequest& room) {
    check(room.role == 'a' || room.role == 'b');
    check(room.secret.size() == 64 && isLowerHex(room.secret));
    check(!room.code.isEmpty() && !room.code.contains(QLatin1Char('/')));
    const QList<uint> codePoints = room.code.toUcs4();
    check(codePoints.size() <= amarel::kMaxCodeLength);
    for (uint cp : codePoints)
        check(QChar::category(char32_t(cp)) != QChar::Other_Control);
}

void checkVerdict(const amarel::UpgradeCheck& verdict) {
    switch (verdict.status) {
    case 0:
        checkAdmitted(verdict.room);
        return;
    case 400:
    case 404:
    case 405:
    case 426: {
        const QByteArray answer = amarel::httpRefusal(verdict.status);
        check(answer.startsWith("HTTP/1.1 " + QByteArray::number(verdict.status) + ' '));
        check(answer.endsWith("\r\n\r\n") && answer.count("\r\n\r\n") == 1);
        return;
    }
    default:
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string head(reinterpret_cast<const char*>(data), size);

    // The target alone, as a path and query would arrive.
    checkVerdict(amarel::checkRoomTarget(QByteArrayView(head.data(), qsizetype(head.size()))));

    // As the relay judges a connection's first bytes: only a complete head within the limit.
    const std::size_t end = head.find("\r\n\r\n");
    if (end == std::string::npos || end + 4 > std::size_t(amarel::kMaxRequestHeadBytes))
        return 0;
    const QByteArrayView request(head.data(), qsizetype(end + 4));
    const bool health = amarel::isHealthRequest(request);
    const amarel::UpgradeCheck verdict = amarel::checkUpgradeRequest(request);
    checkVerdict(verdict);
    check(!(health && verdict.status == 0));
    if (health || verdict.status != 0)
        return 0;

    // Admitted: the link hands everything read so far to Beast for the handshake.
    namespace http = boost::beast::http;
    http::request_parser<http::empty_body> parser;
    parser.header_limit(std::uint32_t(amarel::kMaxRequestHeadBytes));
    boost::system::error_code ec;
    parser.put(boost::asio::buffer(head), ec);
    if (ec || !parser.is_header_done())
        return 0;
    const auto& message = parser.get();
    (void)boost::beast::websocket::is_upgrade(message);
    // Where both read a room, it is the same room: what the relay admits is what was asked.
    const auto target = message.target();
    const amarel::UpgradeCheck again =
        amarel::checkRoomTarget(QByteArrayView(target.data(), qsizetype(target.size())));
    check(again.status == 0 && again.room == verdict.room);
    return 0;
}

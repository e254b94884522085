// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What a stranger's first bytes meet: the relay's one reading of the request head (Beast's
// parser within the head limit), its verdict (health check, refusal or a room) and the answer.
#include "server/HealthCheck.h"
#include "server/RequestHead.h"
#include "server/UpgradeRequest.h"

#include <QList>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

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

// A refusal is one complete head with no body.
void checkRefusal(int status) {
    std::ostringstream out;
    out << amarel::httpRefusal(status);
    const std::string answer = out.str();
    check(answer.rfind("HTTP/1.1 " + std::to_string(status) + ' ', 0) == 0);
    check(answer.size() >= 4 && answer.compare(answer.size() - 4, 4, "\r\n\r\n") == 0);
    check(answer.find("\r\n\r\n") == answer.size() - 4);
}

void checkVerdict(const amarel::UpgradeCheck& verdict) {
    switch (verdict.status) {
    case 0:
        checkAdmitted(verdict.room);
        return;
    case 400:
    case 404:
    case 405:
    case 426:
        checkRefusal(verdict.status);
        return;
    default:
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The target alone, as a path and query would arrive.
    checkVerdict(amarel::checkRoomTarget(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));

    // As the relay reads a connection: in pieces, until the head is complete or refused. The
    // first byte picks the size of the pieces, so that their seams fall anywhere.
    if (bytes.empty())
        return 0;
    const std::size_t piece = std::size_t(std::uint8_t(bytes[0])) % 64 + 1;
    const std::string_view wire = bytes.substr(1);
    amarel::RequestHead head;
    std::size_t given = 0;
    while (given < wire.size() && head.state() == amarel::RequestHead::State::incomplete) {
        const std::string_view next = wire.substr(given, piece);
        head.take(next);
        given += next.size();
    }
    const amarel::RequestHead::State state = head.state();
    if (state == amarel::RequestHead::State::incomplete) {
        // Never complete, a head cannot have outgrown the limit unnoticed.
        check(wire.size() < std::size_t(amarel::kMaxRequestHeadBytes) + piece);
        return 0;
    }
    if (state != amarel::RequestHead::State::complete) {
        const int status = amarel::headRefusalStatus(state);
        check(status == 400 || status == 431);
        checkRefusal(status);
        return 0;
    }
    const amarel::HttpRequest& request = head.request();
    const bool health = amarel::isHealthRequest(request);
    const amarel::UpgradeCheck verdict = amarel::checkUpgradeRequest(request);
    checkVerdict(verdict);
    check(!(health && verdict.status == 0));
    if (verdict.status != 0)
        return 0;
    // What is admitted is the upgrade Beast completes, and the room that was asked for.
    check(boost::beast::websocket::is_upgrade(request));
    const auto target = request.target();
    const amarel::UpgradeCheck again =
        amarel::checkRoomTarget(QByteArrayView(target.data(), qsizetype(target.size())));
    check(again.status == 0 && again.room == verdict.room);
    return 0;
}

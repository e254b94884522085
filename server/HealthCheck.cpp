#include "server/HealthCheck.h"

namespace amarel {

bool isHealthRequest(QByteArrayView head) {
    const qsizetype end = head.indexOf("\r\n");
    if (end < 0)
        return false;
    const QByteArrayView line = head.first(end);
    return line == "GET /healthz HTTP/1.1" || line == "GET /healthz HTTP/1.0";
}

QByteArray healthResponse(const HealthFigures& figures, bool storeReachable) {
    const QByteArray body = "{\"rooms\":" + QByteArray::number(figures.rooms) +
                            ",\"members\":" + QByteArray::number(figures.members) +
                            ",\"storeBytes\":" + QByteArray::number(figures.storeBytes) +
                            (storeReachable ? "" : ",\"store\":\"down\"") + "}\n";
    const QByteArray status =
        storeReachable ? "HTTP/1.1 200 OK" : "HTTP/1.1 503 Service Unavailable";
    return status +
           "\r\nConnection: close\r\nContent-Type: application/json\r\n"
           "Cache-Control: no-store\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/HealthCheck.h"

#include <boost/beast/http/field.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/verb.hpp>
#include <string>

namespace amarel {

namespace http = boost::beast::http;

// The target must equal "/healthz" exactly, so a query string fails the match. Only HTTP/1.0 and
// HTTP/1.1 (versions 10 and 11) qualify.
bool isHealthRequest(const HttpRequest& request) {
    return request.method() == http::verb::get && request.target() == "/healthz" &&
           (request.version() == 10 || request.version() == 11);
}

// An unreachable store gives 503 but still sends the figures, plus "store":"down". For example, 2
// rooms, 3 members and 100 bytes while reachable give {"rooms":2,"members":3,"storeBytes":100}.
HttpResponse healthResponse(const HealthFigures& figures, bool storeReachable) {
    HttpResponse response(storeReachable ? http::status::ok : http::status::service_unavailable,
                          11);
    response.set(http::field::connection, "close");
    response.set(http::field::content_type, "application/json");
    response.set(http::field::cache_control, "no-store");
    response.body() = "{\"rooms\":" + std::to_string(figures.rooms) +
                      ",\"members\":" + std::to_string(figures.members) +
                      ",\"storeBytes\":" + std::to_string(figures.storeBytes) +
                      (storeReachable ? "" : R"(,"store":"down")") + "}\n";
    // Sets Content-Length from the finished body.
    response.prepare_payload();
    return response;
}

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/RequestHead.h"

#include <QtGlobal>

namespace amarel {

// What a monitor or load balancer learns from "GET /healthz": counts only, never a room code.
struct HealthFigures {
    int rooms = 0;   // rooms with a member connected
    int members = 0; // members connected
    qint64 storeBytes = 0;
};

// True for a GET of exactly "/healthz" over HTTP/1.0 or 1.1.
bool isHealthRequest(const HttpRequest& request);

// A response with a one-line JSON body, ending the exchange: 200, or 503 with "store":"down"
// added while the store cannot be reached.
HttpResponse healthResponse(const HealthFigures& figures, bool storeReachable = true);

} // namespace amarel

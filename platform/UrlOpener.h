// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QUrl>

namespace amarel {

// Asks the desktop whether a URL has a handler and opens it there.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when an application is registered for the URL's scheme.
    virtual bool canOpen(const QUrl& url) const = 0;
    // Hands the URL to its application without waiting; false when that could not start.
    virtual bool open(const QUrl& url) = 0;

    // xdg-mime and xdg-open.
    static UrlOpener& system();
};

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/UrlOpener.h"

namespace amarel {

// The desktop's URL handlers: `xdg-mime query default x-scheme-handler/<scheme>` says
// whether one is registered, `xdg-open` opens the URL. Without xdg-utils nothing can be
// opened (logged once).
class XdgUrlOpener final : public UrlOpener {
public:
    bool canOpen(const QUrl& url) const override;
    bool open(const QUrl& url) override;
};

} // namespace amarel

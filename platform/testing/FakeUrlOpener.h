// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/UrlOpener.h"

#include <QList>
#include <QSet>

namespace amarel {

// Opens nothing: knows a set of schemes with handlers and records what it was asked to open.
class FakeUrlOpener final : public UrlOpener {
public:
    explicit FakeUrlOpener(QSet<QString> schemes = {})
        : m_schemes(std::move(schemes)) {}

    bool canOpen(const QUrl& url) const override { return m_schemes.contains(url.scheme()); }
    bool open(const QUrl& url) override {
        m_opened.append(url);
        return m_schemes.contains(url.scheme());
    }

    const QList<QUrl>& opened() const { return m_opened; }

private:
    QSet<QString> m_schemes;
    QList<QUrl> m_opened;
};

} // namespace amarel

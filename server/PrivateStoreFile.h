// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace amarel {

// Makes the store's file at `path`, and its folder when missing, readable by the owner only
// (0600 and 0700), narrowing an existing file too. Says what failed, or nothing.
std::optional<QString> makeStoreFilePrivate(const QString& path);

} // namespace amarel

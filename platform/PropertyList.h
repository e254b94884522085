// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QVariant>
#include <optional>

namespace amarel {

// XML property lists (Apple's plist 1.0): <dict> becomes a QVariantMap, <array> a
// QVariantList, <string> a QString, <integer> a qint64, <real> a double, <true/>/<false/>
// a bool, <date> a UTC QDateTime, <data> a QByteArray. Nothing when the bytes are not one
// well-formed plist of these elements.
std::optional<QVariant> parsePropertyList(QByteArrayView xml);

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace amarel {

// The relay keeps only this digest of a member's secret: SHA-256 of its lower-case hex form.
QByteArray secretDigest(QByteArrayView secret);

// Compares two digests in time that depends only on their length.
bool digestsEqual(QByteArrayView a, QByteArrayView b);

// A short, stable name for a room in logs that does not reveal its code.
QString roomTag(const QString& code);

} // namespace amarel

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace amarel {

// The live activity record: the only data that goes from the program to the widget host.
// The JSON keys equal the field names; every key is required when decoding, unknown keys
// are ignored.
struct AmarelActivityAttributes {
    struct ContentState {
        bool partnerOnline = false;
        bool partnerTalking = false;
        bool meTalking = false;
        bool together = false;
        bool speakerOn = false;
        QString myMicMode;
        QString partnerMicMode;  // empty while the partner has not reported one
        int partnerBattery = -1; // percent; -1 while the partner has not reported one

        // Compact JSON, keys in field order.
        QByteArray encode() const;
        QJsonObject toJson() const;
        static std::optional<ContentState> decode(QByteArrayView json);
        static std::optional<ContentState> fromJson(const QJsonObject& object);

        bool operator==(const ContentState&) const = default;
    };

    QString partnerName;

    QByteArray encode() const;
    QJsonObject toJson() const;
    static std::optional<AmarelActivityAttributes> decode(QByteArrayView json);
    static std::optional<AmarelActivityAttributes> fromJson(const QJsonObject& object);

    bool operator==(const AmarelActivityAttributes&) const = default;
};

size_t qHash(const AmarelActivityAttributes::ContentState& state, size_t seed = 0) noexcept;

// For QCOMPARE and debugging: the encoded JSON.
char* toString(const AmarelActivityAttributes::ContentState& state);
char* toString(const AmarelActivityAttributes& attributes);

} // namespace amarel

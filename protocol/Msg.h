// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "protocol/MsgType.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace amarel {

// The one JSON record exchanged through the relay. Only `t` is required; an absent
// field writes no key and a null reads as absent.
struct Msg {
    QString t;
    std::optional<QString> id;
    std::optional<bool> store;
    std::optional<double> ts;
    std::optional<QString> text;
    std::optional<QString> kind;
    std::optional<QString> data;
    std::optional<qint64> codec;
    std::optional<double> dur;
    std::optional<QString> name;
    std::optional<QString> tz;
    std::optional<bool> mic;
    std::optional<bool> open;
    std::optional<QString> mode;
    std::optional<bool> spk;
    std::optional<qint64> battery;
    std::optional<bool> charging;
    std::optional<QString> micMode;
    std::optional<double> exp;
    std::optional<bool> partnerOnline;
    std::optional<bool> online;
    std::optional<double> i;
    std::optional<double> s;
    // Two keys beyond the record that partners without encryption ignore: the offer in
    // "hello" and the sealed original of a message. A value of another kind reads as absent.
    std::optional<QJsonObject> e2e;
    std::optional<QString> enc;

    Msg() = default;
    explicit Msg(QString type)
        : t(std::move(type)) {}
    explicit Msg(MsgType type)
        : t(msgTypeName(type)) {}

    // `t` read through the vocabulary; `unknown` for any other name.
    MsgType type() const { return msgTypeFromName(t); }

    // Compact UTF-8 JSON object.
    QByteArray encode() const;
    // Nothing when the bytes are not a JSON object with a string `t`, or when a known
    // key holds a value of the wrong kind. Never throws.
    static std::optional<Msg> decode(QByteArrayView json);

    bool operator==(const Msg&) const = default;
};

// For QCOMPARE and debugging: the encoded JSON.
char* toString(const Msg& msg);

} // namespace amarel

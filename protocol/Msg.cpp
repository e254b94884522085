// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol/Msg.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <cstring>

namespace amarel {
namespace {

// Writes the key only when the optional holds a value, so an absent field leaves no key at all;
// decode reads a missing key back as absent, which keeps the two in step. The overload is picked
// by the field's optional type.
void put(QJsonObject& o, const char* key, const std::optional<QString>& v) {
    if (v)
        o.insert(QLatin1String(key), *v);
}
void put(QJsonObject& o, const char* key, const std::optional<bool>& v) {
    if (v)
        o.insert(QLatin1String(key), *v);
}
void put(QJsonObject& o, const char* key, const std::optional<double>& v) {
    if (v)
        o.insert(QLatin1String(key), *v);
}
// The qint64 overload stores a JSON integer, not a double built from it.
void put(QJsonObject& o, const char* key, const std::optional<qint64>& v) {
    if (v)
        o.insert(QLatin1String(key), *v);
}

// Each reader leaves `out` absent for a missing or null key and returns false when the
// key holds a value of another kind, which makes the whole message undecodable.
bool read(const QJsonObject& o, const char* key, std::optional<QString>& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}
bool read(const QJsonObject& o, const char* key, std::optional<bool>& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isBool())
        return false;
    out = v.toBool();
    return true;
}
// A number that is not finite is refused here, so it fails the whole decode rather than being
// stored.
bool read(const QJsonObject& o, const char* key, std::optional<double>& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return false;
    out = d;
    return true;
}
// Takes an integer stored exactly by the parser, or a whole double inside the range checked below;
// a fraction or a string fails the decode.
bool read(const QJsonObject& o, const char* key, std::optional<qint64>& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isDouble())
        return false;
    // Integers that fit are kept exactly by the parser; anything else arrives as a
    // double and must be a whole number within range.
    const qint64 exact = v.toInteger(std::numeric_limits<qint64>::min());
    const double d = v.toDouble();
    // The double comparison separates a genuine -2^63 from a failed conversion. For example, 2.5
    // gives the fallback and d = 2.5, so control falls through to the next check.
    if (exact != std::numeric_limits<qint64>::min() || d == -9223372036854775808.0) {
        out = exact;
        return true;
    }
    // The ±9.2e18 bounds sit inside the qint64 range, so the cast below is defined. For example,
    // 2.5 fails the whole-number test and 1e19 fails the upper bound.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2e18 || d > 9.2e18)
        return false;
    out = static_cast<qint64>(d);
    return true;
}

} // namespace

// `t` is written even when empty. The other fields are written only when present, in a fixed
// order.
QByteArray Msg::encode() const {
    QJsonObject o;
    o.insert(QLatin1String("t"), t);
    put(o, "id", id);
    put(o, "store", store);
    put(o, "ts", ts);
    put(o, "text", text);
    put(o, "kind", kind);
    put(o, "data", data);
    put(o, "codec", codec);
    put(o, "dur", dur);
    put(o, "name", name);
    put(o, "tz", tz);
    put(o, "mic", mic);
    put(o, "open", open);
    put(o, "mode", mode);
    put(o, "spk", spk);
    put(o, "battery", battery);
    put(o, "charging", charging);
    put(o, "micMode", micMode);
    put(o, "exp", exp);
    put(o, "partnerOnline", partnerOnline);
    put(o, "online", online);
    put(o, "i", i);
    put(o, "s", s);
    // `e2e` holds a whole object, for which no put overload exists, so it is inserted directly.
    if (e2e)
        o.insert(QLatin1String("e2e"), *e2e);
    put(o, "enc", enc);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// fromJson needs a QByteArray, so the view is copied first. A parse error or a top-level array
// both yield nothing.
std::optional<Msg> Msg::decode(QByteArrayView json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // An empty string still passes here; it gives a Msg whose type() is unknown.
    const QJsonValue type = o.value(QLatin1String("t"));
    if (!type.isString())
        return std::nullopt;
    Msg m(type.toString());
    // The && chain stops at the first key of the wrong kind, and the partly filled `m` is then
    // discarded.
    const bool ok = read(o, "id", m.id) && read(o, "store", m.store) && read(o, "ts", m.ts) &&
                    read(o, "text", m.text) && read(o, "kind", m.kind) && read(o, "data", m.data) &&
                    read(o, "codec", m.codec) && read(o, "dur", m.dur) && read(o, "name", m.name) &&
                    read(o, "tz", m.tz) && read(o, "mic", m.mic) && read(o, "open", m.open) &&
                    read(o, "mode", m.mode) && read(o, "spk", m.spk) &&
                    read(o, "battery", m.battery) && read(o, "charging", m.charging) &&
                    read(o, "micMode", m.micMode) && read(o, "exp", m.exp) &&
                    read(o, "partnerOnline", m.partnerOnline) && read(o, "online", m.online) &&
                    read(o, "i", m.i) && read(o, "s", m.s);
    if (!ok)
        return std::nullopt;
    // These two keys are read leniently: a value of another kind leaves the field absent instead
    // of failing the message.
    if (const QJsonValue offer = o.value(QLatin1String("e2e")); offer.isObject())
        m.e2e = offer.toObject();
    if (const QJsonValue sealed = o.value(QLatin1String("enc")); sealed.isString())
        m.enc = sealed.toString();
    return m;
}

// The buffer comes from new[], so the caller frees it with delete[], as QTest does with toString
// results.
char* toString(const Msg& msg) {
    const QByteArray json = msg.encode();
    char* out = new char[json.size() + 1];
    // Copies size + 1 bytes to include the terminating null that QByteArray keeps after its data.
    std::memcpy(out, json.constData(), json.size() + 1);
    return out;
}

} // namespace amarel

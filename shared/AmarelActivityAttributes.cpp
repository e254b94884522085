// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/AmarelActivityAttributes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

namespace amarel {
namespace {

using Field = std::pair<const char*, QJsonValue>;

// QJsonObject sorts its keys; the record is written with its keys in field order instead.
QByteArray writeOrdered(std::initializer_list<Field> fields) {
    // Builds the object text by hand: "{", then each field as a quoted key, a colon and its value,
    // with commas between, then "}". Keys go in unescaped, so they must be plain names that need
    // no JSON escaping. Example: {{"partnerName", "a\"b"}} gives {"partnerName":"a\"b"}.
    QByteArray out("{");
    bool first = true;
    for (const Field& field : fields) {
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += field.first;
        out += "\":";
        // A one-element array is the shortest way to let QJsonDocument escape a lone value.
        const QByteArray wrapped =
            QJsonDocument(QJsonArray{field.second}).toJson(QJsonDocument::Compact);
        // Compact output has no spaces, so dropping the first and last byte removes just the
        // brackets: true is written [true] and becomes true, and the string a"b becomes "a\"b".
        out += wrapped.mid(1, wrapped.size() - 2);
    }
    out += '}';
    return out;
}

// Any parse error, or a top-level array or scalar, gives nullopt; only a JSON object is returned.
std::optional<QJsonObject> parseObject(QByteArrayView json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// An absent key yields an undefined value and fails the type check just as a mistyped one does; on
// failure out is left as it was.
bool readBool(const QJsonObject& object, const char* key, bool& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isBool())
        return false;
    out = value.toBool();
    return true;
}

bool readString(const QJsonObject& object, const char* key, QString& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// A whole number in the range of int; 79.5 or 1e12 is not a battery level.
bool readInt(const QJsonObject& object, const char* key, int& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // NaN and infinities fail isfinite, 79.5 fails the trunc test and 1e12 exceeds int's maximum;
    // -1, the unreported battery value, passes.
    if (!std::isfinite(number) || std::trunc(number) != number ||
        number < double(std::numeric_limits<int>::min()) ||
        number > double(std::numeric_limits<int>::max()))
        return false;
    out = int(number);
    return true;
}

} // namespace

using ContentState = AmarelActivityAttributes::ContentState;

// Writes the same eight keys that toJson returns, in this field order, whereas toJson's object
// sorts them. A new field must be added here, in toJson, in fromJson and in qHash.
QByteArray ContentState::encode() const {
    return writeOrdered({
        {"partnerOnline", partnerOnline},
        {"partnerTalking", partnerTalking},
        {"meTalking", meTalking},
        {"together", together},
        {"speakerOn", speakerOn},
        {"myMicMode", myMicMode},
        {"partnerMicMode", partnerMicMode},
        {"partnerBattery", partnerBattery},
    });
}

QJsonObject ContentState::toJson() const {
    return {{"partnerOnline", partnerOnline},   {"partnerTalking", partnerTalking},
            {"meTalking", meTalking},           {"together", together},
            {"speakerOn", speakerOn},           {"myMicMode", myMicMode},
            {"partnerMicMode", partnerMicMode}, {"partnerBattery", partnerBattery}};
}

std::optional<ContentState> ContentState::fromJson(const QJsonObject& object) {
    ContentState state;
    // Stops at the first missing or mistyped key and returns nullopt, so a record lacking any one
    // field is rejected whole; keys not asked for are never looked at.
    if (!readBool(object, "partnerOnline", state.partnerOnline) ||
        !readBool(object, "partnerTalking", state.partnerTalking) ||
        !readBool(object, "meTalking", state.meTalking) ||
        !readBool(object, "together", state.together) ||
        !readBool(object, "speakerOn", state.speakerOn) ||
        !readString(object, "myMicMode", state.myMicMode) ||
        !readString(object, "partnerMicMode", state.partnerMicMode) ||
        !readInt(object, "partnerBattery", state.partnerBattery))
        return std::nullopt;
    return state;
}

// Invalid JSON, a non-object document and a missing field all end as nullopt, the first two
// through parseObject.
std::optional<ContentState> ContentState::decode(QByteArrayView json) {
    const auto object = parseObject(json);
    return object ? fromJson(*object) : std::nullopt;
}

QByteArray AmarelActivityAttributes::encode() const {
    return writeOrdered({{"partnerName", partnerName}});
}

QJsonObject AmarelActivityAttributes::toJson() const {
    return {{"partnerName", partnerName}};
}

std::optional<AmarelActivityAttributes>
AmarelActivityAttributes::fromJson(const QJsonObject& object) {
    AmarelActivityAttributes attributes;
    if (!readString(object, "partnerName", attributes.partnerName))
        return std::nullopt;
    return attributes;
}

std::optional<AmarelActivityAttributes> AmarelActivityAttributes::decode(QByteArrayView json) {
    const auto object = parseObject(json);
    return object ? fromJson(*object) : std::nullopt;
}

// Hashes exactly the fields the defaulted operator== compares, so equal states hash equally, as
// QHash and QSet need.
size_t qHash(const ContentState& state, size_t seed) noexcept {
    return qHashMulti(seed, state.partnerOnline, state.partnerTalking, state.meTalking,
                      state.together, state.speakerOn, state.myMicMode, state.partnerMicMode,
                      state.partnerBattery);
}

namespace {
// QByteArray keeps a terminating zero after its data, so copying size plus one bytes brings it
// along; QTest frees the strings toString returns with delete[], which matches this new[].
char* duplicate(const QByteArray& bytes) {
    char* out = new char[size_t(bytes.size()) + 1];
    std::memcpy(out, bytes.constData(), size_t(bytes.size()) + 1);
    return out;
}
} // namespace

char* toString(const ContentState& state) {
    return duplicate(state.encode());
}

char* toString(const AmarelActivityAttributes& attributes) {
    return duplicate(attributes.encode());
}

} // namespace amarel

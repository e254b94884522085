// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/PropertyList.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

namespace amarel {
namespace {

// Deeper nesting than any real plist; keeps hostile input from exhausting the stack.
constexpr int maxDepth = 64;

// Walks one QXmlStreamReader over its own copy of the bytes; every parse step leaves the reader
// just past what it consumed, and any failure returns nullopt up the whole recursion, so no
// partial value escapes.
class Parser {
public:
    explicit Parser(QByteArrayView xml)
        : m_reader(xml.toByteArray()) {}

    // The first start element must be <plist>, and its first child element is the single value.
    std::optional<QVariant> parseDocument() {
        if (!nextElement() || m_reader.name() != QLatin1String("plist"))
            return std::nullopt;
        if (!nextElement())
            return std::nullopt;
        auto value = parseValue(0);
        if (!value)
            return std::nullopt;
        // </plist> must follow the one value, and nothing but the end of the document.
        if (!nextEnd() || m_reader.name() != QLatin1String("plist"))
            return std::nullopt;
        // After </plist>, only whitespace, comments and other non-element tokens may remain; a
        // second element or any text rejects the document.
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement ||
                (token == QXmlStreamReader::Characters && !m_reader.isWhitespace()))
                return std::nullopt;
        }
        // A malformed document ends the loop through atEnd(), so the reader's error is checked
        // separately.
        if (m_reader.hasError())
            return std::nullopt;
        return value;
    }

private:
    // Moves to the next start element, skipping whitespace, comments and the prolog.
    bool nextElement() {
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::Characters:
                if (!m_reader.isWhitespace())
                    return false;
                break;
            // An end element here means the enclosing container closed; parseDict and parseArray
            // detect their own end by checking isEndElement() after a false return.
            case QXmlStreamReader::EndElement:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // Moves to the next end element; anything but whitespace before it is an error.
    bool nextEnd() {
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::Characters:
                if (!m_reader.isWhitespace())
                    return false;
                break;
            case QXmlStreamReader::StartElement:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // The reader stands on the value's start element; returns after its end element.
    std::optional<QVariant> parseValue(int depth) {
        // Depth grows by one per dict or array level, so a value nested more than 64 containers
        // deep fails.
        if (depth > maxDepth)
            return std::nullopt;
        const QString name = m_reader.name().toString();
        if (name == QLatin1String("dict"))
            return parseDict(depth);
        if (name == QLatin1String("array"))
            return parseArray(depth);
        // <true/> and <false/> must be empty: text or a child element inside them makes nextEnd()
        // fail.
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            if (!nextEnd())
                return std::nullopt;
            return QVariant(name == QLatin1String("true"));
        }
        // readText leaves the reader on the element's end element; nested elements set the
        // reader's error.
        const QString text = readText();
        if (m_reader.hasError())
            return std::nullopt;
        if (name == QLatin1String("string"))
            return QVariant(text);
        if (name == QLatin1String("integer")) {
            bool ok = false;
            // Surrounding whitespace is allowed, but "4.0" or a number beyond the 64-bit range
            // fails.
            const qint64 number = text.trimmed().toLongLong(&ok);
            return ok ? std::optional<QVariant>(number) : std::nullopt;
        }
        if (name == QLatin1String("real")) {
            bool ok = false;
            const double number = text.trimmed().toDouble(&ok);
            return ok ? std::optional<QVariant>(number) : std::nullopt;
        }
        if (name == QLatin1String("date")) {
            // A value with an offset is converted to UTC; one without an offset is read as local
            // time first.
            const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            return date.isValid() ? std::optional<QVariant>(date.toUTC()) : std::nullopt;
        }
        if (name == QLatin1String("data")) {
            // simplified() turns line breaks and tabs into single spaces, which are then removed,
            // so Base64 wrapped over lines decodes; any other invalid character aborts decoding.
            const auto decoded = QByteArray::fromBase64Encoding(
                text.simplified().remove(QLatin1Char(' ')).toLatin1(),
                QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? std::optional<QVariant>(*decoded) : std::nullopt;
        }
        // Any other element name is rejected.
        return std::nullopt;
    }

    // Text of a simple element; nested elements are an error.
    QString readText() {
        return m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    }

    // Alternates <key> and value; a later duplicate key replaces the earlier value, and a key
    // followed by </dict> fails.
    std::optional<QVariant> parseDict(int depth) {
        QVariantMap map;
        for (;;) {
            if (!nextElement())
                return m_reader.isEndElement() ? std::optional<QVariant>(map) : std::nullopt;
            if (m_reader.name() != QLatin1String("key"))
                return std::nullopt;
            const QString key = readText();
            if (m_reader.hasError() || !nextElement())
                return std::nullopt;
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            map.insert(key, *value);
        }
    }

    std::optional<QVariant> parseArray(int depth) {
        QVariantList list;
        for (;;) {
            if (!nextElement())
                return m_reader.isEndElement() ? std::optional<QVariant>(list) : std::nullopt;
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
    }

    QXmlStreamReader m_reader;
};

} // namespace

// Each call parses with a fresh reader, so no state carries between calls.
std::optional<QVariant> parsePropertyList(QByteArrayView xml) {
    return Parser(xml).parseDocument();
}

} // namespace amarel

#include "ui/present/CodeText.h"

#include "core/AppModel.h"
#include "core/Characters.h"

namespace amarel {

QString displayCode(const QString& code) {
    if (characterCount(code) != 8)
        return code;
    const QString first = leftCharacters(code, 4);
    return first + QLatin1Char('-') + code.mid(first.size());
}

QString joinFieldText(const QString& text) {
    const QString normalized = AppModel::normalize(text);
    if (characterCount(normalized) <= 4)
        return normalized;
    const QString first = leftCharacters(normalized, 4);
    return first + QLatin1Char('-') + normalized.mid(first.size());
}

} // namespace amarel

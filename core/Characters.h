#pragma once

#include <QString>

namespace amarel {

// Characters as a person counts them: grapheme clusters, so a cut never splits an emoji or
// a letter from its accent.
qsizetype characterCount(const QString& text);
QString leftCharacters(const QString& text, qsizetype count);

} // namespace amarel

#pragma once

#include <QString>

namespace amarel {

// The text of a localization key (Qt ID-based translations); the key itself when no
// translation is loaded.
QString localized(const char* key);
// The same, used as a format with one string argument ("%1").
QString localized(const char* key, const QString& argument);

// Loads the English texts (and later others) for the current locale into the application.
void installTranslations();

} // namespace amarel

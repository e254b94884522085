// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/WidgetTranslations.h"

#include "shared/Languages.h"

#include <QLocale>

namespace amarel {

void installWidgetTranslations() {
    installLanguage(QStringLiteral("amarel-widget"), QLocale());
}

} // namespace amarel

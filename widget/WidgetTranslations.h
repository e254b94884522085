// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace amarel {

// Loads the widget's own texts (its bundle, apart from the program's) into the application;
// keys without a text show as themselves.
void installWidgetTranslations();

} // namespace amarel

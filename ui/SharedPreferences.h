// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace amarel {

class Preferences;

// The preferences store that AppModel::shared() uses; settings kept outside the model write
// through the same object, so that neither overwrites the other's keys.
Preferences& sharedPreferences();

} // namespace amarel

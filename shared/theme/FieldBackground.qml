// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme

// The field look behind text fields.
Rectangle {
    property bool focused: false

    color: Theme.bg2
    radius: 12
    border.color: focused ? Theme.accent : Theme.line
    border.width: 1
}

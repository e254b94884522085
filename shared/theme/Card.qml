// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme
import QtQuick.Controls.Basic

// The card look: padded content on a rounded, outlined surface.
Pane {
    padding: 16

    background: Rectangle {
        color: Theme.card
        radius: 18
        border.color: Theme.line
        border.width: 1
    }
}

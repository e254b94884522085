// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Amarel.Theme

// A title with its symbol, in the lighter accent.
RowLayout {
    id: root

    required property string title
    required property string symbol

    spacing: 4

    Glyph {
        name: root.symbol
        color: Theme.accent2
        font.pixelSize: Theme.caption + 2
    }
    Text {
        text: root.title
        color: Theme.accent2
        font.pixelSize: Theme.caption
        maximumLineCount: 1
        elide: Text.ElideRight
        Layout.maximumWidth: 150
    }
}

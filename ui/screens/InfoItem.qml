// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Amarel.Theme

// One fact of the info bar: a small symbol and its text.
Row {
    id: root

    required property string symbol
    required property string text

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: root.symbol
        font.pixelSize: Theme.footnote + 3
        color: Theme.muted
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font.pixelSize: Theme.footnote
        color: Theme.muted
    }
}

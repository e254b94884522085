// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// A full-width choice of a dialog; a destructive one is red.
Button {
    id: root

    property bool destructive: false

    topPadding: 12
    bottomPadding: 12
    font.pixelSize: Theme.body
    font.weight: destructive ? Font.DemiBold : Font.Normal

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.destructive ? Theme.bad : Theme.text
        horizontalAlignment: Text.AlignHCenter
    }

    background: Rectangle {
        radius: 12
        color: root.down ? Theme.line : Theme.bg2

        FocusRing {
            radius: 15
            shown: root.visualFocus
        }
    }
}

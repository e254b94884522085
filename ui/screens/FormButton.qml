// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme

// A tappable row of a form, in the accent colour or, for a destructive action, in red.
Button {
    id: root

    property bool destructive: false

    Layout.fillWidth: true
    Layout.minimumHeight: 44
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: Theme.body

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.destructive ? Theme.bad : Theme.accent
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 12
        color: root.down ? Theme.line : "transparent"

        FocusRing {
            anchors.margins: 1
            radius: 11
            shown: root.visualFocus
        }
    }
}

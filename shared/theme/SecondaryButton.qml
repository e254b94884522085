// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme
import QtQuick.Controls.Basic

// The full-width second action: outlined, or filled like the main action when `filled`.
Button {
    id: root

    property bool filled: false

    topPadding: 14
    bottomPadding: 14
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: Theme.body
    font.weight: Font.DemiBold
    opacity: enabled ? (down ? 0.85 : 1) : 0.4

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.filled ? "white" : Theme.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        implicitHeight: 48

        GradientRect {
            anchors.fill: parent
            radius: 14
            visible: root.filled
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.color: Theme.line
            border.width: 1
            visible: !root.filled
        }
        FocusRing {
            radius: 17
            shown: root.visualFocus
        }
    }
}

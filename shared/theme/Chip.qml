// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme
import QtQuick.Controls.Basic

// A small capsule toggle; the caller passes the current value in `on` and flips it on click.
Button {
    id: root

    required property string symbol
    property bool on: false
    // Read as a toggle with its state ("Lock, toggle, off"); false for a chip that only acts.
    property bool toggle: true
    readonly property color foreground: on ? Theme.text : Theme.muted

    leftPadding: 14
    rightPadding: 14
    topPadding: 9
    bottomPadding: 9
    font.pixelSize: Theme.subheadline
    // The button's own check state is what assistive technology reads (a toggle button); it
    // follows `on`, which the caller's model decides, also after a click toggled it.
    checkable: toggle
    checked: toggle && on
    onToggled: checked = Qt.binding(() => root.toggle && root.on)

    contentItem: Row {
        spacing: 6

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            font.pixelSize: root.font.pixelSize + 2
            color: root.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.font
            color: root.foreground
        }
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.bg2
        border.color: root.on ? Theme.accent : Theme.line
        border.width: 1

        FocusRing {
            radius: height / 2
            shown: root.visualFocus
        }
    }
}

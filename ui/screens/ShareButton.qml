// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// An outlined full-width button with the share symbol before its title.
Button {
    id: root

    topPadding: 14
    bottomPadding: 14
    font.pixelSize: Theme.body

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 8

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "square.and.arrow.up"
                color: Theme.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.font
                color: Theme.accent
            }
        }
    }

    background: Rectangle {
        radius: 14
        color: root.down ? Theme.bg2 : "transparent"
        border.color: Theme.line
        border.width: 1

        FocusRing {
            radius: 17
            shown: root.visualFocus
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// A button of the bottom bar, with a count badge on its top-right corner when `badge` is 1 or more.
Button {
    id: root

    required property string symbol
    property int badge: 0

    topPadding: 13
    bottomPadding: 13
    font.pixelSize: Theme.subheadline
    font.weight: Font.DemiBold

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 6

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: root.symbol
                font.pixelSize: root.font.pixelSize + 3
                color: Theme.text
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.font
                color: Theme.text
            }
        }
    }

    background: Item {
        FocusRing {
            radius: 16
            shown: root.visualFocus
        }
        Rectangle {
            objectName: "badge"
            // Its top-right corner 8 px left of and 4 px below the button's.
            x: parent.width - 8 - width
            y: 4
            width: Math.max(height, count.implicitWidth + 10)
            height: count.implicitHeight + 10
            radius: height / 2
            color: Theme.accent
            visible: root.badge > 0

            Text {
                id: count

                objectName: "badgeCount"
                anchors.centerIn: parent
                text: root.badge
                font.pixelSize: Theme.caption2
                font.bold: true
                color: "white"
            }
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// One segment of the mode picker.
Button {
    id: root

    required property string symbol
    property bool selected: false
    readonly property color foreground: selected ? Theme.text : Theme.muted

    topPadding: 10
    bottomPadding: 10
    font.pixelSize: Theme.subheadline
    font.weight: Font.DemiBold
    checkable: false
    Accessible.role: Accessible.PageTab
    Accessible.selected: selected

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
                color: root.foreground
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.font
                color: root.foreground
            }
        }
    }

    background: Rectangle {
        radius: 10
        color: root.selected ? Theme.card : Qt.rgba(Theme.card.r, Theme.card.g, Theme.card.b, 0)

        Behavior on color {
            ColorAnimation {
                duration: 150
                easing.type: Easing.OutQuad
            }
        }
        FocusRing {
            radius: 13
            shown: root.visualFocus
        }
    }
}

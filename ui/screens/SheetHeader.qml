// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// The inline title of a sheet, with an optional confirming button on the right.
Item {
    id: root

    required property string title
    property string actionText: ""

    signal action

    implicitHeight: 44

    Text {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * (done.width + 16))
        text: root.title
        font.pixelSize: Theme.headline
        font.weight: Font.DemiBold
        color: Theme.text
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }
    Button {
        id: done

        objectName: "sheetAction"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: root.actionText !== ""
        text: root.actionText
        font.pixelSize: Theme.body
        font.weight: Font.DemiBold
        flat: true
        onClicked: root.action()

        contentItem: Text {
            text: done.text
            font: done.font
            color: Theme.accent
        }
        background: Item {
            FocusRing {
                radius: 6
                shown: done.visualFocus
            }
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme

// A group of form rows on one rounded surface, with an optional header above and footer below.
ColumnLayout {
    id: root

    property string header: ""
    property string footer: ""
    default property alias rows: body.data

    spacing: 6

    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        visible: root.header !== ""
        text: root.header.toLocaleUpperCase()
        font.pixelSize: Theme.footnote
        color: Theme.muted
        Accessible.role: Accessible.Heading
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight
        radius: 12
        color: Theme.card
        border.color: Theme.line
        border.width: 1

        ColumnLayout {
            id: body

            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        visible: root.footer !== ""
        text: root.footer
        font.pixelSize: Theme.footnote
        color: Theme.muted
        wrapMode: Text.Wrap
    }
}

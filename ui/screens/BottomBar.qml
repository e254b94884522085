// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The row that opens the notes and the touch sheets; the notes button carries the unread count.
Rectangle {
    id: root

    // The notes are shown beside the talk screen: no button for them.
    property bool notesBeside: false

    signal notesRequested
    signal touchRequested

    implicitHeight: row.implicitHeight
    radius: 16
    color: Theme.card
    border.color: Theme.line
    border.width: 1

    RowLayout {
        id: row

        anchors.fill: parent
        spacing: 10

        BarButton {
            id: notesButton

            objectName: "notesButton"
            visible: !root.notesBeside
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            symbol: "bubble.left.and.bubble.right.fill"
            //% "Notes"
            text: qsTrId("notes.title")
            badge: AppModel.notes.unread
            onClicked: root.notesRequested()
        }
        BarButton {
            objectName: "touchButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            symbol: "hand.tap.fill"
            //% "Touch"
            text: qsTrId("touch.title")
            onClicked: root.touchRequested()
        }
    }
}

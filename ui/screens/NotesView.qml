// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The notes sheet: the conversation, oldest first, and the field to write a note. While it is
// shown, new notes count as read.
ColumnLayout {
    id: root

    spacing: 0
    Component.onCompleted: {
        AppModel.notes.visible = true;
        AppModel.notes.unread = 0;
    }
    Component.onDestruction: AppModel.notes.visible = false

    Item {
        Layout.fillWidth: true
        implicitHeight: header.implicitHeight

        SheetHeader {
            id: header

            anchors.fill: parent
            //% "Notes"
            title: qsTrId("notes.title")
        }
        SpeedChip {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    ListView {
        id: list

        objectName: "noteList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 8
        topMargin: 8
        bottomMargin: 8
        model: AppModel.notes.list
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        // The last note at the bottom on opening, and again whenever the count changes.
        // Qt 6.4's types declare Qt.callLater a property, which its qmllint will not call.
        Component.onCompleted: Qt.callLater(positionViewAtEnd) // qmllint disable type
        onCountChanged: Qt.callLater(positionViewAtEnd) // qmllint disable type

        delegate: NoteBubble {
            width: list.width
        }

        Text {
            objectName: "notesEmpty"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: parent.width - 32
            visible: list.count === 0
            //% "No notes yet. Write something sweet."
            text: qsTrId("notes.empty")
            font.pixelSize: Theme.footnote
            color: Theme.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
    NoteInput {
        Layout.fillWidth: true
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Not bound: the Loader of Qt 6.4 creates its item in a child context, which a bound component refuses.
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// One note: own notes hug the right edge, the partner's the left, none closer than 40 to the
// other edge. A voice note is a play button that shows its progress while it plays.
Item {
    id: root

    required property string noteId
    required property bool fromMe
    required property string text
    required property string meta
    required property bool isVoice
    required property int length
    required property bool unplayed
    required property string status
    required property date time
    required property double seconds
    readonly property bool playing: AppModel.notes.playing === noteId
    readonly property real maxWidth: width - 32 - 40

    objectName: "note_" + noteId
    implicitHeight: bubble.height
    // Read as one list item: "Ada, 14:02, delivered: text".
    Accessible.role: Accessible.ListItem
    Accessible.name: Present.noteSpoken(fromMe, text, isVoice, seconds, status, time)

    Rectangle {
        id: bubble

        // Mine at the trailing edge: the left one when the screen is mirrored.
        x: root.fromMe !== root.LayoutMirroring.enabled ? root.width - 16 - width : 16
        width: Math.min(root.maxWidth, Math.max(body.implicitWidth, metaLine.implicitWidth) + 24)
        height: column.implicitHeight + 16
        radius: 16
        color: root.fromMe ? "#4A2140" : Theme.bg2

        Column {
            id: column

            x: 12
            y: 8
            width: bubble.width - 24
            spacing: 3

            Loader {
                id: body

                anchors.right: root.fromMe ? parent.right : undefined
                sourceComponent: root.isVoice ? voice : textBody
            }
            Text {
                id: metaLine

                objectName: "meta"
                anchors.right: root.fromMe ? parent.right : undefined
                text: root.meta
                font.pixelSize: Theme.caption2
                color: Theme.muted
            }
        }
    }

    // Qt 6.4's qmllint does not see the file's ids inside a component that is not bound (and a
    // bound one does not load in a Loader there); they resolve at run time.
    // qmllint disable unqualified
    Component {
        id: textBody

        // Selectable like any text on a desktop; a right click or a long press offers Copy.
        TextEdit {
            id: body

            objectName: "noteText"
            width: Math.min(implicitWidth, root.maxWidth - 24)
            // Rich text only to set emoji in the colour font; a copy takes the plain text.
            text: Present.noteRichText(root.text)
            font.pixelSize: Theme.body
            color: Theme.text
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.RichText
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            selectionColor: Theme.accentDeep
            selectedTextColor: Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: root.text

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: copyMenu.popup()
            }
            TapHandler {
                acceptedDevices: PointerDevice.TouchScreen
                onLongPressed: copyMenu.popup()
            }
            Menu {
                id: copyMenu

                MenuItem {
                    objectName: "copyNote"
                    //% "Copy"
                    text: qsTrId("notes.copy")
                    onTriggered: {
                        if (body.selectedText === "")
                            body.selectAll();
                        body.copy();
                    }
                }
            }
        }
    }
    Component {
        id: voice

        Row {
            spacing: 8
            layoutDirection: root.fromMe ? Qt.RightToLeft : Qt.LeftToRight

            VoiceButton {
                playing: root.playing
                length: root.length
                onClicked: AppModel.notes.toggleNote(root.noteId)
            }
            Rectangle {
                objectName: "unplayedDot"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.unplayed
                width: 8
                height: 8
                radius: 4
                color: Theme.accent2
            }
        }
    }
    // qmllint enable unqualified
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The field for a new note, growing from one to four lines and then scrolling, and the send
// button. Enter or Ctrl+Enter sends, Shift+Enter starts a new line. The draft goes out as
// typed; the model trims it.
ColumnLayout {
    id: root

    readonly property bool canSend: input.text.trim() !== ""
    readonly property string counter: Present.noteCounter(input.text)
    readonly property string overflow: Present.noteOverflow(input.text)
    readonly property real maxFieldHeight: 4 * metrics.lineSpacing + input.topPadding + input.bottomPadding

    spacing: 0

    function send() {
        if (!canSend)
            return;
        // What does not fit in one note stays in the field.
        input.text = AppModel.notes.sendNote(input.text);
        input.cursorPosition = input.length;
    }

    FontMetrics {
        id: metrics

        font: input.font
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        FieldBackground {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.rightMargin: 0
            Layout.preferredHeight: Math.min(input.contentHeight + input.topPadding + input.bottomPadding,
                                             root.maxFieldHeight)
            focused: input.activeFocus

            Flickable {
                id: flick

                objectName: "noteFieldScroll"
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                TextArea.flickable: TextArea {
                    id: input

                    objectName: "noteField"
                    focus: true
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 12
                    bottomPadding: 12
                    wrapMode: TextArea.Wrap
                    color: Theme.text
                    placeholderTextColor: Theme.muted
                    selectionColor: Theme.accentDeep
                    selectedTextColor: Theme.text
                    font.pixelSize: Theme.body
                    //% "Write a note…"
                    placeholderText: qsTrId("notes.ph")
                    Accessible.name: placeholderText
                    background: null
                    Keys.onReturnPressed: event => root.enterPressed(event)
                    Keys.onEnterPressed: event => root.enterPressed(event)
                }
            }
        }
        Button {
            id: sendButton

            objectName: "sendButton"
            Layout.margins: 16
            Layout.leftMargin: 0
            Layout.alignment: Qt.AlignBottom
            enabled: root.canSend
            //% "Send"
            Accessible.name: qsTrId("notes.send")
            onClicked: root.send()
            padding: 0
            opacity: enabled ? 1 : 0.4

            contentItem: Symbol {
                name: "arrow.up"
                font.pixelSize: Theme.headline + 4
                color: "white"
            }
            background: GradientRect {
                implicitWidth: 44
                implicitHeight: 44
                radius: 22

                FocusRing {
                    radius: 22
                    shown: sendButton.visualFocus
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: -8
        Layout.bottomMargin: 10
        visible: root.counter !== ""
        spacing: 8

        Text {
            objectName: "noteOverflow"
            Layout.fillWidth: true
            text: root.overflow
            font.pixelSize: Theme.caption
            color: Theme.warn
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "noteCounter"
            Layout.alignment: Qt.AlignTop
            text: root.counter
            font.pixelSize: Theme.caption
            color: root.overflow !== "" ? Theme.warn : Theme.muted
        }
    }

    function enterPressed(event) {
        // Shift+Enter adds the line; Enter and Ctrl+Enter send (a blank draft stays as it is).
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false;
            return;
        }
        event.accepted = true;
        send();
    }
}

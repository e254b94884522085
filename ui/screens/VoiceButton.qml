// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme
import Amarel.Core

// The play button of a voice note; while it plays, the capsule fills with its progress and a
// tap stops it.
Button {
    id: root

    property bool playing: false
    property int length: 0

    objectName: "voiceButton"
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: Theme.subheadline
    font.weight: Font.DemiBold
    //% "%1 s"
    text: qsTrId("notes.voiceLen").arg(length.toLocaleString(Qt.locale(), "f", 0))
    // A quick second tap (play, then stop at once) arrives as a double click.
    onDoubleClicked: clicked()

    contentItem: Row {
        spacing: 6

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: root.playing ? "stop.fill" : "play.fill"
            font.pixelSize: root.font.pixelSize + 2
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.font
            color: "white"
        }
    }
    background: Rectangle {
        radius: height / 2
        color: root.playing ? Theme.accentDeep : Theme.accent
        clip: true

        Rectangle {
            objectName: "progressFill"
            visible: root.playing
            width: parent.width * AppModel.notes.progress
            height: parent.height
            radius: height / 2
            color: Theme.accent
        }
        FocusRing {
            radius: height / 2
            shown: root.visualFocus
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The touch sheet: three preset touches sent as nudges, and a pad whose finger is felt here
// and streamed to the partner; the partner's touches glow on the pad.
Item {
    id: root

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 14

        Text {
            Layout.topMargin: 20
            //% "Touch"
            text: qsTrId("touch.title")
            font.pixelSize: Theme.title3
            font.bold: true
            color: Theme.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            //% "Send a touch they can feel. Hold the pad: higher is stronger, further right is sharper."
            text: qsTrId("touch.desc")
            font.pixelSize: Theme.footnote
            color: Theme.muted
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Repeater {
                model: [
                    //% "Heartbeat"
                    { name: "heartbeat", emoji: "\u2764\uFE0F", title: qsTrId("touch.heartbeat") },
                    //% "Hug"
                    { name: "hug", emoji: "\u{1F917}", title: qsTrId("touch.hug") },
                    //% "Kiss"
                    { name: "kiss", emoji: "\u{1F48B}", title: qsTrId("touch.kiss") }
                ]

                delegate: PresetButton {
                    required property var modelData

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    objectName: "preset_" + modelData.name
                    emoji: modelData.emoji
                    text: modelData.title
                    onClicked: AppModel.touches.sendNudge(modelData.name)
                }
            }
        }
        TouchPad {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 220
            Layout.bottomMargin: 16
        }
    }
}

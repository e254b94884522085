// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The sound quality choice: three bit rates as segments.
ColumnLayout {
    id: root

    Layout.fillWidth: true
    Layout.margins: 12
    spacing: 8

    Text {
        Layout.leftMargin: 4
        //% "Sound quality"
        text: qsTrId("settings.quality")
        font.pixelSize: Theme.body
        color: Theme.text
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: segments.implicitHeight + 8
        radius: 10
        color: Theme.bg2
        border.color: Theme.line
        border.width: 1

        RowLayout {
            id: segments

            anchors.fill: parent
            anchors.margins: 4
            spacing: 4

            Repeater {
                model: [
                    //% "Eco"
                    { rate: 16000, title: qsTrId("settings.q.eco") },
                    //% "Normal"
                    { rate: 24000, title: qsTrId("settings.q.normal") },
                    //% "High"
                    { rate: 32000, title: qsTrId("settings.q.high") }
                ]

                delegate: Button {
                    id: segment

                    required property var modelData
                    readonly property bool selected: AppModel.settings.bitRate === modelData.rate

                    objectName: "quality" + modelData.rate
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    topPadding: 8
                    bottomPadding: 8
                    text: modelData.title
                    font.pixelSize: Theme.subheadline
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: selected
                    onClicked: AppModel.settings.bitRate = modelData.rate

                    contentItem: Text {
                        text: segment.text
                        font: segment.font
                        color: segment.selected ? Theme.text : Theme.muted
                        horizontalAlignment: Text.AlignHCenter
                    }
                    background: Rectangle {
                        radius: 7
                        color: segment.selected ? Theme.card : "transparent"

                        FocusRing {
                            radius: 10
                            shown: segment.visualFocus
                        }
                    }
                }
            }
        }
    }
}

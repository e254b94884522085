// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Widget

// The live activity as the lock screen shows it: who, what is happening, the two buttons.
Rectangle {
    id: root

    required property CardModel model

    // A right-to-left language mirrors the card.
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 28
    radius: 18
    color: Qt.rgba(0, 0, 0, 0.85)
    border.color: Theme.line
    border.width: 1

    // A click outside the buttons opens the program; the buttons lie above and take theirs.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.model.openProgram()
    }

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Rectangle {
                objectName: "avatar"
                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.accent }
                    GradientStop { position: 1; color: Theme.violet }
                }
                // The gradient runs corner to corner.
                rotation: 45

                Text {
                    objectName: "avatarLetter"
                    anchors.centerIn: parent
                    rotation: -45
                    text: root.model.avatarLetter
                    color: "white"
                    font.pixelSize: Theme.headline
                    font.weight: Font.DemiBold
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "partnerName"
                    Layout.fillWidth: true
                    text: root.model.partnerName
                    color: Theme.text
                    font.pixelSize: Theme.headline
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "statusLine"
                    Layout.fillWidth: true
                    text: root.model.statusText
                    color: root.model.statusColor
                    font.pixelSize: Theme.caption
                    elide: Text.ElideRight
                }
            }

            StatusPill {
                model: root.model
            }
        }

        MicModesRow {
            Layout.fillWidth: true
            model: root.model
        }

        ActionsRow {
            Layout.fillWidth: true
            model: root.model
        }
    }
}

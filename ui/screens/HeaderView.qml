// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The partner's avatar, name and link status (with a lock while encrypted), and the settings
// button.
RowLayout {
    id: root

    signal settingsRequested

    readonly property color toneColor: Present.statusTone === "ok" ? Theme.ok : Present.statusTone === "warn" ? Theme.warn : Theme.bad

    spacing: 12

    GradientRect {
        implicitWidth: 46
        implicitHeight: 46
        radius: 23
        startColor: Theme.accent
        endColor: Theme.violet

        Text {
            objectName: "avatarLetter"
            anchors.centerIn: parent
            text: Present.avatarLetter
            font.pixelSize: Theme.title3
            font.bold: true
            color: "white"
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Text {
            Layout.fillWidth: true
            text: AppModel.pairing.partnerDisplayName
            // Beside the avatar whatever the name's script: a set alignment follows the mirroring.
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.title3
            font.bold: true
            color: Theme.text
            elide: Text.ElideRight
        }
        RowLayout {
            spacing: 6

            Item {
                implicitWidth: 8
                implicitHeight: 8

                // The glow of a connected link.
                Rectangle {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    radius: 8
                    color: root.toneColor
                    opacity: 0.3
                    visible: Present.statusGlow
                }
                Rectangle {
                    objectName: "statusDot"
                    anchors.fill: parent
                    radius: 4
                    color: root.toneColor
                }
            }
            Symbol {
                objectName: "encryptionLock"
                visible: AppModel.encryption.on
                name: "lock.fill"
                font.pixelSize: Theme.footnote
                color: Theme.muted
                Accessible.role: Accessible.StaticText
                //% "Encrypted"
                Accessible.name: qsTrId("header.encrypted")
            }
            Text {
                objectName: "statusText"
                Layout.fillWidth: true
                text: Present.statusText
                font.pixelSize: Theme.footnote
                color: Theme.muted
                elide: Text.ElideRight
            }
        }
    }
    IconButton {
        objectName: "settingsButton"
        symbol: "gearshape.fill"
        //% "Settings"
        text: qsTrId("settings.title")
        onClicked: root.settingsRequested()
    }
}

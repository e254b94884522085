// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The pairing no longer leads anywhere: the partner unpaired on its side, or nobody has
// opened the code this device joined with. Says so and offers the way out.
Control {
    id: root

    signal unpairRequested

    visible: AppModel.pairing.ended || AppModel.pairing.codeUnanswered
    padding: 12
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text

    contentItem: RowLayout {
        spacing: 10

        Text {
            id: message

            objectName: "pairingMessage"
            Layout.fillWidth: true
            text: AppModel.pairing.ended
                  //% "%1 ended the pairing on their side. Your notes stay here until you unpair."
                  ? qsTrId("pairing.ended").arg(AppModel.pairing.partnerDisplayName)
                  //% "No one has opened this code yet: check it with your partner."
                  : qsTrId("pairing.unanswered")
            font.pixelSize: Theme.footnote
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Button {
            id: action

            objectName: "pairingAction"
            //% "Unpair"
            text: AppModel.pairing.ended ? qsTrId("settings.unpair")
                                        //% "Back"
                                        : qsTrId("onb.back")
            padding: 8
            // A code nobody opened leaves nothing to keep: back to the start at once.
            onClicked: AppModel.pairing.ended ? root.unpairRequested() : AppModel.pairing.unpair()
            contentItem: Text {
                text: action.text
                font.pixelSize: Theme.footnote
                font.bold: true
                color: Theme.accent
            }
            background: Rectangle {
                radius: 10
                color: action.down ? Theme.line : "transparent"

                FocusRing {
                    radius: 12
                    shown: action.visualFocus
                }
            }
        }
    }

    background: Rectangle {
        radius: 14
        color: Qt.rgba(Theme.warn.r, Theme.warn.g, Theme.warn.b, 0.12)
        border.color: Qt.rgba(Theme.warn.r, Theme.warn.g, Theme.warn.b, 0.4)
        border.width: 1
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Amarel.Theme

// Asks before unpairing: one destructive action and Cancel.
Dialog {
    id: root

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 340)
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: Theme.card
        radius: 16
        border.color: Theme.line
        border.width: 1
    }

    contentItem: ColumnLayout {
        // A dialog lives in the window's overlay, outside the screens' mirroring.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        spacing: 16

        Text {
            Layout.fillWidth: true
            //% "Unpair from your partner? You will need a new code to talk again."
            text: qsTrId("settings.unpair.confirm")
            font.pixelSize: Theme.body
            color: Theme.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        DialogChoice {
            objectName: "confirmUnpair"
            Layout.fillWidth: true
            destructive: true
            //% "Unpair"
            text: qsTrId("settings.unpair")
            onClicked: root.accept()
        }
        DialogChoice {
            objectName: "cancelUnpair"
            Layout.fillWidth: true
            focus: true
            //% "Cancel"
            text: qsTrId("common.cancel")
            onClicked: root.reject()
        }
    }
}

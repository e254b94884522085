// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// Asks before taking the partner's changed key, naming the safety number it gives. The number
// is the one shown when the dialog opened: a key that changed again since is not taken.
Dialog {
    id: root

    property string number: ""

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 340)
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAccepted: AppModel.encryption.trustPartnerKey(number)

    // The key it names is no longer the one waiting: the partner offered its pinned key again,
    // or yet another key came.
    Connections {
        target: AppModel.encryption
        function onChanged() {
            if (root.opened && AppModel.encryption.newSafetyNumber !== root.number)
                root.close();
        }
    }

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
            //% "Trust the new key only if %1's device shows this same safety number:"
            text: qsTrId("settings.e2e.trust.confirm").arg(AppModel.pairing.partnerDisplayName)
            font.pixelSize: Theme.body
            color: Theme.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            objectName: "trustNumber"
            Layout.fillWidth: true
            text: AppModel.encryption.lines(root.number)
            font.pixelSize: Theme.title3
            font.family: "monospace"
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
        }
        DialogChoice {
            objectName: "confirmTrust"
            Layout.fillWidth: true
            //% "The numbers match: trust"
            text: qsTrId("settings.e2e.trust.yes")
            onClicked: root.accept()
        }
        DialogChoice {
            objectName: "cancelTrust"
            Layout.fillWidth: true
            focus: true
            //% "Cancel"
            text: qsTrId("common.cancel")
            onClicked: root.reject()
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The new pairing's secret is on its way to the keyring, which may be showing its own password
// dialog: says where to look instead of leaving the window silent.
Control {
    id: root

    visible: AppModel.pairing.savingSecret
    padding: 12
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text

    contentItem: RowLayout {
        spacing: 10

        BusyIndicator {
            objectName: "keyringBusy"
            Layout.preferredWidth: Theme.title3 + 6
            Layout.preferredHeight: Theme.title3 + 6
            padding: 0
            palette.dark: Theme.accent
            running: root.visible
        }
        Text {
            id: message

            objectName: "keyringMessage"
            Layout.fillWidth: true
            //% "Saving the pairing to your keyring… If it asks for a password, answer it there."
            text: qsTrId("pairing.savingSecret")
            font.pixelSize: Theme.footnote
            color: Theme.text
            wrapMode: Text.Wrap
        }
    }

    background: Rectangle {
        radius: 14
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.10)
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
        border.width: 1
    }
}

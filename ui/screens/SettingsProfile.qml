// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The profile section: the own name, the pairing code and role, and where the pairing secret is kept.
ColumnLayout {
    id: root

    spacing: 6

    FormSection {
        Layout.fillWidth: true
        //% "Profile"
        header: qsTrId("settings.profile")

        Field {
            objectName: "nameField"
            Layout.fillWidth: true
            Layout.margins: 8
            //% "Your name"
            placeholderText: qsTrId("onb.name.ph")
            text: AppModel.settings.myName
            onTextEdited: AppModel.settings.myName = text
        }
        FormRow {
            objectName: "codeRow"
            //% "Code"
            title: qsTrId("settings.code")
            value: Present.displayCode(AppModel.pairing.code)
        }
        FormRow {
            objectName: "roleRow"
            //% "Role"
            title: qsTrId("settings.role")
            value: AppModel.pairing.role.toUpperCase()
        }
    }
    Text {
        objectName: "keyringNotice"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        visible: !Present.secretInKeyring
        //% "No keyring answered: the pairing secret is kept in a file only you can read."
        text: qsTrId("settings.keyringNotice")
        font.pixelSize: Theme.footnote
        color: Theme.muted
        wrapMode: Text.Wrap
    }
}

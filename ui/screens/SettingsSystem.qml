// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick.Layouts
import Amarel.Present

// The lower sections: push-to-talk state, language, unpairing, version and install expiry.
ColumnLayout {
    id: root

    signal unpairRequested

    spacing: 24

    FormSection {
        Layout.fillWidth: true
        //% "The desktop's push-to-talk shortcut, when the desktop offers one."
        footer: qsTrId("settings.ptt.footer")

        FormRow {
            objectName: "pttRow"
            title: "PushToTalk"
            value: Present.pttText
        }
    }
    FormSection {
        Layout.fillWidth: true
        visible: Present.languageSettingsAvailable
        //% "Amarel follows the language of your desktop."
        footer: qsTrId("settings.language.footer")

        FormButton {
            objectName: "languageButton"
            //% "Language"
            text: qsTrId("settings.language")
            onClicked: Present.openLanguageSettings()
        }
    }
    FormSection {
        Layout.fillWidth: true

        FormButton {
            objectName: "unpairButton"
            destructive: true
            //% "Unpair"
            text: qsTrId("settings.unpair")
            onClicked: root.unpairRequested()
        }
        FormButton {
            objectName: "quitButton"
            //% "Quit Amarel"
            text: qsTrId("settings.quit")
            onClicked: Present.quit()
        }
    }
    FormSection {
        Layout.fillWidth: true
        //% "Renew the install before it expires to keep talking."
        footer: Present.expiresText !== "" ? qsTrId("settings.expires.footer") : ""

        FormRow {
            objectName: "versionRow"
            //% "Version"
            title: qsTrId("settings.version")
            value: Present.versionText
        }
        FormRow {
            objectName: "expiresRow"
            visible: Present.expiresText !== ""
            //% "Expires"
            title: qsTrId("settings.expires")
            value: Present.expiresText
        }
        FormButton {
            objectName: "refreshButton"
            visible: Present.expiresText !== ""
            //% "Refresh"
            text: qsTrId("expiry.refresh")
            onClicked: Present.openRefresher()
        }
    }
}

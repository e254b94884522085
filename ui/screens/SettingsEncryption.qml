// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// Encryption with the partner: whether it is on, the safety number to compare by voice, and
// what to do when the partner's key changed or it stopped encrypting. While a changed key
// waits, the number shown is the one that key gives: the number to compare before trusting it.
FormSection {
    id: root

    readonly property string shownNumber: AppModel.encryption.shownSafetyNumber

    // Trusting the changed key asks first, naming its number.
    signal trustRequested(string number)

    //% "Encryption"
    header: qsTrId("settings.e2e")
    footer: AppModel.encryption.safetyNumber === ""
            //% "Encryption starts once both of you have been online together."
            ? qsTrId("settings.e2e.waiting")
            //% "Read the safety number to each other. If both match, only the two of you can read what you send."
            : qsTrId("settings.e2e.footer")

    FormRow {
        objectName: "encryptionRow"
        //% "Status"
        title: qsTrId("settings.e2e.status")
        value: AppModel.encryption.partnerKeyChanged
               //% "Key changed"
               ? qsTrId("settings.e2e.keyChanged")
               : AppModel.encryption.on
                 //% "On"
                 ? qsTrId("settings.e2e.on")
                 //% "Off"
                 : qsTrId("settings.e2e.off")
    }
    ColumnLayout {
        objectName: "safetyNumber"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 8
        visible: root.shownNumber !== ""
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: safetyTitle.text + " " + safetyDigits.text

        Text {
            id: safetyTitle

            text: AppModel.encryption.partnerKeyChanged
                  //% "Safety number of the new key"
                  ? qsTrId("settings.e2e.newSafety")
                  //% "Safety number"
                  : qsTrId("settings.e2e.safety")
            font.pixelSize: Theme.body
            color: Theme.text
        }
        Text {
            id: safetyDigits

            Layout.fillWidth: true
            text: AppModel.encryption.lines(root.shownNumber)
            // Under its title on either side: a set alignment follows the mirroring.
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.title3
            font.family: "monospace"
            color: Theme.text
        }
    }
    FormButton {
        objectName: "trustKeyButton"
        visible: AppModel.encryption.partnerKeyChanged
        //% "Trust the new key"
        text: qsTrId("settings.e2e.trust")
        onClicked: root.trustRequested(AppModel.encryption.newSafetyNumber)
    }
    FormSwitch {
        objectName: "sendClearSwitch"
        visible: AppModel.encryption.stopped || AppModel.encryption.sendClearAllowed
        //% "Send unencrypted"
        text: qsTrId("settings.e2e.sendClear")
        checked: AppModel.encryption.sendClearAllowed
        onToggled: AppModel.encryption.sendClearAllowed = checked
    }
}

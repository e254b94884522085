pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// Encryption with the partner: whether it is on, the safety number to compare by voice, and
// what to do when the partner's key changed or it stopped encrypting.
FormSection {
    id: root

    //% "Encryption"
    header: qsTrId("settings.e2e")
    footer: AppModel.safetyNumber === ""
            //% "Encryption starts once both of you have been online together."
            ? qsTrId("settings.e2e.waiting")
            //% "Read the safety number to each other. If both match, only the two of you can read what you send."
            : qsTrId("settings.e2e.footer")

    FormRow {
        objectName: "encryptionRow"
        //% "Status"
        title: qsTrId("settings.e2e.status")
        value: AppModel.encryptionOn
               //% "On"
               ? qsTrId("settings.e2e.on")
               : AppModel.partnerKeyChanged
                 //% "Key changed"
                 ? qsTrId("settings.e2e.keyChanged")
                 //% "Off"
                 : qsTrId("settings.e2e.off")
    }
    ColumnLayout {
        objectName: "safetyNumber"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 8
        visible: AppModel.safetyNumber !== ""
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: safetyTitle.text + " " + safetyDigits.text

        Text {
            id: safetyTitle

            //% "Safety number"
            text: qsTrId("settings.e2e.safety")
            font.pixelSize: Theme.body
            color: Theme.text
        }
        Text {
            id: safetyDigits

            Layout.fillWidth: true
            // Three groups per line: easy to read aloud.
            text: AppModel.safetyNumber.split(" ").reduce((lines, group, i) => lines + (i === 0 ? "" : i % 3 === 0 ? "\n" : "  ") + group, "")
            font.pixelSize: Theme.title3
            font.family: "monospace"
            color: Theme.text
        }
    }
    FormButton {
        objectName: "trustKeyButton"
        visible: AppModel.partnerKeyChanged
        //% "Trust the new key"
        text: qsTrId("settings.e2e.trust")
        onClicked: AppModel.trustPartnerKey()
    }
    FormSwitch {
        objectName: "sendClearSwitch"
        visible: AppModel.encryptionStopped || AppModel.sendClearAllowed
        //% "Send notes unencrypted"
        text: qsTrId("settings.e2e.sendClear")
        checked: AppModel.sendClearAllowed
        onToggled: AppModel.sendClearAllowed = checked
    }
}

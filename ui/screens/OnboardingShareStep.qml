// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// Second step on the creating side: the new code, a way to pass it on, and pairing as the first member.
Card {
    id: root

    required property OnboardingFlow flow
    readonly property string link: Present.joinLink(flow.newCode)

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Text {
            Layout.fillWidth: true
            //% "Your pairing code"
            text: qsTrId("onb.share.title")
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: codeText.implicitHeight + 32
            radius: 14
            color: Theme.bg2

            DashedOutline {
                anchors.fill: parent
                color: Theme.accent
            }
            TextEdit {
                id: codeText

                objectName: "codeText"
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTrId("onb.share.title")
                Accessible.description: text
                anchors.centerIn: parent
                text: Present.displayCode(root.flow.newCode)
                readOnly: true
                selectByMouse: true
                font.family: Theme.monoFamily
                font.pixelSize: 34
                font.bold: true
                font.letterSpacing: 3
                color: Theme.text
                selectionColor: Theme.accentDeep
            }
        }
        Text {
            Layout.fillWidth: true
            //% "Send this code to your partner. They choose “I have a code” and type it in."
            text: qsTrId("onb.share.hint")
            font.pixelSize: Theme.footnote
            color: Theme.muted
            wrapMode: Text.Wrap
        }
        ShareButton {
            objectName: "shareButton"
            Layout.fillWidth: true
            visible: root.link !== ""
            //% "Share the code"
            text: qsTrId("onb.share.button")
            onClicked: {
                Present.copyToClipboard(Present.shareMessage(root.flow.newCode) + "\n" + root.link);
                //% "Invitation copied"
                AppModel.showToast(qsTrId("onb.share.copied"));
            }
        }
        PrimaryButton {
            objectName: "continueButton"
            Layout.fillWidth: true
            //% "Continue"
            text: qsTrId("onb.continue")
            onClicked: AppModel.pairing.pair(root.flow.newCode, "a")
        }
        SecondaryButton {
            objectName: "backButton"
            Layout.fillWidth: true
            //% "Back"
            text: qsTrId("onb.back")
            onClicked: root.flow.step = OnboardingFlow.Step.Name
        }
    }
}

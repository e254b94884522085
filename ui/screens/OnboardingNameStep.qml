// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// First step: the display name and, folded away, the relay address.
Card {
    id: root

    required property OnboardingFlow flow
    readonly property bool nameValid: Present.nameValid(AppModel.settings.myName)
    readonly property bool hasPendingCode: AppModel.pairing.pendingJoinCode !== ""
    readonly property string serverProblem: Present.serverProblem(AppModel.settings.serverURL)

    // Without a usable relay address the address is asked for first.
    Component.onCompleted: {
        if (serverProblem !== "")
            flow.showServer = true;
    }

    // A blank name never advances; the keyboard goes to the name field instead.
    function advance(next) {
        if (!nameValid) {
            nameField.forceActiveFocus();
            return;
        }
        if (serverProblem !== "") {
            flow.showServer = true;
            serverField.forceActiveFocus();
            return;
        }
        if (next === OnboardingFlow.Step.Share)
            flow.newCode = Present.generateCode();
        flow.step = next;
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Text {
            //% "What should your partner call you?"
            text: qsTrId("onb.name")
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.text
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Field {
            id: nameField

            objectName: "nameField"
            Layout.fillWidth: true
            //% "Your name"
            placeholderText: qsTrId("onb.name.ph")
            text: AppModel.settings.myName
            onTextEdited: AppModel.settings.myName = text
        }
        DisclosureButton {
            objectName: "serverToggle"
            Layout.fillWidth: true
            //% "Relay server"
            text: qsTrId("onb.server")
            expanded: root.flow.showServer
            onClicked: root.flow.showServer = !root.flow.showServer
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 6
            visible: root.flow.showServer

            Field {
                id: serverField

                objectName: "serverField"
                Layout.fillWidth: true
                placeholderText: Present.serverPlaceholder
                text: AppModel.settings.serverURL
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: AppModel.settings.serverURL = text
            }
            Text {
                objectName: "serverProblem"
                Layout.fillWidth: true
                visible: root.serverProblem !== "" && AppModel.settings.serverURL.trim() !== ""
                text: root.serverProblem
                font.pixelSize: Theme.caption
                color: Theme.bad
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: Present.serverHint
                font.pixelSize: Theme.caption
                color: Theme.muted
                wrapMode: Text.Wrap
            }
        }
        PrimaryButton {
            objectName: "createButton"
            Layout.fillWidth: true
            visible: !root.hasPendingCode
            //% "Create a pairing code"
            text: qsTrId("onb.create")
            onClicked: root.advance(OnboardingFlow.Step.Share)
        }
        SecondaryButton {
            objectName: "haveCodeButton"
            Layout.fillWidth: true
            filled: root.hasPendingCode
            //% "I have a code"
            text: qsTrId("onb.haveCode")
            onClicked: root.advance(OnboardingFlow.Step.Join)
        }
    }
}

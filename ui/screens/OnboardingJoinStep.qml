// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// Second step on the joining side: type the partner's code and pair as the second member.
Card {
    id: root

    required property OnboardingFlow flow
    readonly property string normalized: Present.normalizedCode(flow.joinCode)
    // The last paste held no code.
    property bool pasteRefused: false

    function join() {
        if (root.normalized.length === 8)
            AppModel.pairing.pair(root.normalized, "b");
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Text {
            Layout.fillWidth: true
            //% "Enter your partner's code"
            text: qsTrId("onb.join.title")
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Field {
            id: codeField

            objectName: "joinField"
            Layout.fillWidth: true
            placeholderText: "XXXX-XXXX"
            Accessible.name: qsTrId("onb.join.title")
            font.family: Theme.monoFamily
            font.pixelSize: 26
            font.bold: true
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            focus: true
            Component.onCompleted: {
                text = root.flow.joinCode;
                forceActiveFocus();
            }
            // Typed: normalised, a hyphen after four. Pasted: the code found in it, if any.
            onTextEdited: {
                const edit = Present.joinFieldEdit(root.flow.joinCode, text);
                if (edit.text !== text)
                    text = edit.text;
                root.flow.joinCode = edit.text;
                root.pasteRefused = edit.refused;
            }
            Keys.onReturnPressed: root.join()
            Keys.onEnterPressed: root.join()

            Connections {
                target: root.flow

                function onJoinCodeChanged() {
                    if (codeField.text !== root.flow.joinCode)
                        codeField.text = root.flow.joinCode;
                }
            }
        }
        Text {
            objectName: "joinRefused"
            Layout.fillWidth: true
            visible: root.pasteRefused
            //% "No code in what you pasted. A code looks like ABCD-2345."
            text: qsTrId("onb.join.noCode")
            font.pixelSize: Theme.caption
            color: Theme.bad
            wrapMode: Text.Wrap
        }
        PrimaryButton {
            objectName: "joinButton"
            Layout.fillWidth: true
            enabled: root.normalized.length === 8
            //% "Join"
            text: qsTrId("onb.join")
            onClicked: root.join()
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

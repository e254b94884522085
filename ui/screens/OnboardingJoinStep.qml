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
            font.family: Theme.monoFamily
            font.pixelSize: 26
            font.bold: true
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            Component.onCompleted: text = root.flow.joinCode
            // Normalised, upper case, a hyphen after four; a character beyond eight is dropped.
            onTextEdited: {
                const formatted = Present.joinFieldText(text);
                if (formatted !== text)
                    text = formatted;
                root.flow.joinCode = formatted;
            }

            Connections {
                target: root.flow

                function onJoinCodeChanged() {
                    if (codeField.text !== root.flow.joinCode)
                        codeField.text = root.flow.joinCode;
                }
            }
        }
        PrimaryButton {
            objectName: "joinButton"
            Layout.fillWidth: true
            enabled: root.normalized.length === 8
            //% "Join"
            text: qsTrId("onb.join")
            onClicked: AppModel.pair(root.normalized, "b")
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

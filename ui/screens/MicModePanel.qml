pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// Our microphone-mode panel: the system's three modes; choosing one asks the system to apply it.
Dialog {
    id: root

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 340, 380)
    modal: true
    focus: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: Theme.card
        radius: 16
        border.color: Theme.line
        border.width: 1
    }

    contentItem: ColumnLayout {
        spacing: 8

        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            //% "Microphone mode"
            text: qsTrId("mic.panel.title")
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
        }
        Repeater {
            model: [
                //% "Wide Spectrum"
                { mode: MicMode.WideSpectrum, symbol: "waveform", title: qsTrId("mic.wide") },
                //% "Voice Isolation"
                { mode: MicMode.VoiceIsolation, symbol: "person.wave.2.fill", title: qsTrId("mic.voice") },
                //% "Standard"
                { mode: MicMode.Standard, symbol: "mic.fill", title: qsTrId("mic.standard") }
            ]

            delegate: Button {
                id: choice

                required property var modelData
                readonly property bool active: AppModel.activeMicModeKnown && AppModel.activeMicMode === modelData.mode

                objectName: "micChoice" + modelData.mode
                Layout.fillWidth: true
                padding: 12
                text: modelData.title
                font.pixelSize: Theme.body
                Accessible.role: Accessible.RadioButton
                Accessible.checked: active
                onClicked: {
                    Present.chooseSystemMicMode(modelData.mode);
                    root.close();
                }

                contentItem: RowLayout {
                    spacing: 10

                    Symbol {
                        name: choice.modelData.symbol
                        font.pixelSize: Theme.title3
                        color: choice.active ? Theme.accent : Theme.muted
                    }
                    Text {
                        Layout.fillWidth: true
                        text: choice.text
                        font: choice.font
                        color: Theme.text
                    }
                    Symbol {
                        name: "checkmark"
                        color: Theme.accent
                        visible: choice.active
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: choice.down ? Theme.line : Theme.bg2

                    FocusRing {
                        radius: 15
                        shown: choice.visualFocus
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The microphone mode row: the three modes, the chosen one marked.
RowLayout {
    id: root

    spacing: 8

    Repeater {
        model: [
            //% "Wide"
            { mode: MicMode.WideSpectrum, symbol: "waveform", title: qsTrId("mic.wide.short") },
            //% "Voice"
            { mode: MicMode.VoiceIsolation, symbol: "person.wave.2.fill", title: qsTrId("mic.voice.short") },
            //% "Standard"
            { mode: MicMode.Standard, symbol: "mic.fill", title: qsTrId("mic.standard.short") }
        ]

        delegate: Chip {
            required property var modelData

            Layout.fillWidth: true
            Layout.preferredWidth: 1
            symbol: modelData.symbol
            text: modelData.title
            on: AppModel.desiredMicMode === modelData.mode
            onClicked: AppModel.selectMicMode(modelData.mode)
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The microphone modes: pick one, what it does, the partner's mode, and a way to the panel when
// the system applies another mode than the chosen one.
ColumnLayout {
    id: root

    readonly property var modes: [
        { mode: MicMode.WideSpectrum, symbol: "waveform" },
        { mode: MicMode.VoiceIsolation, symbol: "person.wave.2.fill" },
        { mode: MicMode.Standard, symbol: "mic.fill" }
    ]
    readonly property string partnerMode: AppModel.link === LinkState.Connected
                                          ? AppModel.partner.micMode : ""

    function title(mode) {
        switch (mode) {
        case MicMode.WideSpectrum:
            return qsTrId("mic.wide");
        case MicMode.VoiceIsolation:
            return qsTrId("mic.voice");
        default:
            return qsTrId("mic.standard");
        }
    }
    function symbolOf(raw) {
        return raw === "wideSpectrum" ? "waveform"
             : raw === "voiceIsolation" ? "person.wave.2.fill" : "mic.fill";
    }
    function titleOf(raw) {
        return title(raw === "wideSpectrum" ? MicMode.WideSpectrum
                   : raw === "voiceIsolation" ? MicMode.VoiceIsolation : MicMode.Standard);
    }

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        Repeater {
            model: root.modes

            delegate: Button {
                id: modeButton

                required property var modelData
                readonly property bool selected: AppModel.desiredMicMode === modelData.mode

                objectName: "micMode" + modelData.mode
                Layout.fillWidth: true
                // Equal shares of the row, whatever the labels.
                Layout.preferredWidth: 1
                topPadding: 9
                bottomPadding: 9
                leftPadding: 6
                rightPadding: 6
                Accessible.name: root.title(modelData.mode)

                contentItem: Column {
                    spacing: 5

                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: modeButton.modelData.symbol
                        font.pixelSize: Theme.caption + 4
                        color: modeButton.selected ? "white" : Theme.muted
                    }
                    Text {
                        objectName: "shortLabel"
                        width: parent.width
                        text: Present.micModeShort(Present.micModeRaw(modeButton.modelData.mode))
                        font.pixelSize: Theme.caption
                        font.weight: Font.DemiBold
                        color: modeButton.selected ? "white" : Theme.muted
                        horizontalAlignment: Text.AlignHCenter
                        // Shrinks to 80 % before eliding.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.floor(Theme.caption * 0.8)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                background: Item {
                    GradientRect {
                        anchors.fill: parent
                        radius: height / 2
                        visible: modeButton.selected
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        visible: !modeButton.selected
                        color: Theme.bg2
                        border.color: Theme.line
                        border.width: 1
                    }
                    FocusRing {
                        radius: height / 2
                        shown: modeButton.visualFocus
                    }
                }
                onClicked: AppModel.selectMicMode(modelData.mode)
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        Text {
            objectName: "micBlurb"
            Layout.fillWidth: true
            text: AppModel.desiredMicMode === MicMode.WideSpectrum
                  //% "Every sound of the room, as it is"
                  ? qsTrId("mic.wide.blurb")
                  : AppModel.desiredMicMode === MicMode.VoiceIsolation
                    //% "Your voice only, the room left out"
                    ? qsTrId("mic.voice.blurb")
                    //% "The usual voice processing"
                    : qsTrId("mic.standard.blurb")
            font.pixelSize: Theme.caption2
            color: Theme.muted
            elide: Text.ElideRight
        }
        Row {
            objectName: "partnerMicMode"
            Layout.leftMargin: 4
            visible: root.partnerMode !== ""
            spacing: 4
            Accessible.role: Accessible.StaticText
            //% "%1 uses %2"
            Accessible.name: qsTrId("mic.partner").arg(AppModel.partnerDisplayName).arg(root.titleOf(root.partnerMode))

            Text {
                objectName: "partnerMicModeLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: Present.micModeShort(root.partnerMode)
                font.pixelSize: Theme.caption2
                color: Theme.accent2
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: root.symbolOf(root.partnerMode)
                font.pixelSize: Theme.caption2 + 2
                color: Theme.accent2
            }
        }
    }

    Button {
        id: mismatch

        objectName: "micMismatch"
        Layout.fillWidth: true
        visible: AppModel.micModeMismatch && AppModel.activeMicModeKnown
        padding: 0
        //% "The system uses %1, not %2: change it"
        text: qsTrId("mic.mismatch").arg(root.title(AppModel.activeMicMode)).arg(root.title(AppModel.desiredMicMode))
        onClicked: panel.open()

        contentItem: Row {
            spacing: 4

            Symbol {
                name: "exclamationmark.circle"
                font.pixelSize: Theme.caption2 + 2
                color: Theme.warn
            }
            Text {
                width: mismatch.availableWidth - x
                text: mismatch.text
                font.pixelSize: Theme.caption2
                color: Theme.warn
                wrapMode: Text.Wrap
            }
        }
        background: FocusRing {
            radius: 4
            shown: mismatch.visualFocus
        }
    }

    MicModePanel {
        id: panel

        objectName: "micModePanel"
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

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

    readonly property MicModeList modes: AppModel.microphone.modes
    readonly property string partnerMode: AppModel.pairing.shownPartnerMicMode

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        Repeater {
            model: root.modes

            delegate: Button {
                id: modeButton

                required property int mode
                required property string title
                required property string shortTitle
                required property string symbol
                readonly property bool selected: AppModel.microphone.desiredMode === mode

                objectName: "micMode" + mode
                Layout.fillWidth: true
                // Equal shares of the row, whatever the labels.
                Layout.preferredWidth: 1
                topPadding: 9
                bottomPadding: 9
                leftPadding: 6
                rightPadding: 6
                Accessible.name: title

                contentItem: Column {
                    spacing: 5

                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: modeButton.symbol
                        font.pixelSize: Theme.caption + 4
                        color: modeButton.selected ? "white" : Theme.muted
                    }
                    Text {
                        objectName: "shortLabel"
                        width: parent.width
                        text: modeButton.shortTitle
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
                onClicked: AppModel.microphone.select(mode)
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        Text {
            objectName: "micBlurb"
            Layout.fillWidth: true
            text: root.modes.blurb(AppModel.microphone.desiredMode)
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
            Accessible.name: qsTrId("mic.partner").arg(AppModel.pairing.partnerDisplayName).arg(root.modes.titleOfRaw(root.partnerMode))

            Text {
                objectName: "partnerMicModeLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.modes.shortTitleOfRaw(root.partnerMode)
                font.pixelSize: Theme.caption2
                color: Theme.accent2
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: root.modes.symbolOfRaw(root.partnerMode)
                font.pixelSize: Theme.caption2 + 2
                color: Theme.accent2
            }
        }
    }

    Button {
        id: mismatch

        objectName: "micMismatch"
        Layout.fillWidth: true
        visible: AppModel.microphone.mismatch
        padding: 0
        text: Present.micMismatchText
        onClicked: panel.open()

        contentItem: Row {
            spacing: 4

            Symbol {
                id: mismatchSymbol

                name: "exclamationmark.circle"
                font.pixelSize: Theme.caption2 + 2
                color: Theme.warn
            }
            Text {
                // Not from its own x: a mirrored row places it by its width, which would loop.
                width: mismatch.availableWidth - mismatchSymbol.width - parent.spacing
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

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The together slot: an always-open line, its two meters, its state lines and its switches.
Flickable {
    id: root

    readonly property int micMode: AppModel.microphone.effectiveMode
    readonly property bool connected: AppModel.pairing.link === LinkState.Connected
    // The model keeps levels in single precision: 0.01 as it holds it.
    readonly property real quiet: Math.fround(0.01)

    contentHeight: card.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Card {
        id: card

        width: root.width

        ColumnLayout {
            width: parent.width
            spacing: 12

            Text {
                Layout.fillWidth: true
                //% "Together"
                text: qsTrId("together.title")
                font.pixelSize: Theme.title3
                font.bold: true
                color: Theme.text
            }
            Text {
                Layout.fillWidth: true
                //% "Both microphones stay open, like sitting side by side."
                text: qsTrId("together.desc")
                font.pixelSize: Theme.footnote
                color: Theme.muted
                wrapMode: Text.Wrap
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                spacing: 10

                LevelMeter {
                    objectName: "myMeter"
                    Layout.fillWidth: true
                    //% "You"
                    title: qsTrId("common.you")
                    // Nothing leaves while not transmitting, so nothing shows.
                    value: AppModel.talk.transmitting ? AppModel.talk.myLevel : 0
                }
                LevelMeter {
                    objectName: "partnerMeter"
                    Layout.fillWidth: true
                    title: AppModel.pairing.partnerDisplayName
                    value: AppModel.talk.partnerLevel
                }
            }
            Button {
                id: openButton

                objectName: "openMicButton"
                Layout.fillWidth: true
                topPadding: 16
                bottomPadding: 16
                font.pixelSize: Theme.headline
                font.weight: Font.DemiBold
                text: AppModel.talk.openMic
                      //% "Close my microphone"
                      ? qsTrId("together.close")
                      //% "Open my microphone"
                      : qsTrId("together.open")
                onClicked: AppModel.talk.toggleOpenMic()

                contentItem: Text {
                    text: openButton.text
                    font: openButton.font
                    color: AppModel.talk.openMic ? Theme.accent2 : "white"
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                background: Item {
                    GradientRect {
                        anchors.fill: parent
                        visible: !AppModel.talk.openMic
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: AppModel.talk.openMic
                        radius: 14
                        color: Theme.bg2
                        border.color: Theme.accent
                        border.width: 1
                    }
                    FocusRing {
                        radius: 17
                        shown: openButton.visualFocus
                    }
                }
            }
            Text {
                objectName: "myStateLine"
                Layout.fillWidth: true
                text: !AppModel.talk.openMic
                      //% "Your microphone is closed"
                      ? qsTrId("together.me.off")
                      : !root.connected
                        //% "Waiting for %1"
                        ? qsTrId("status.waiting").arg(AppModel.pairing.partnerDisplayName)
                        : AppModel.talk.smartGate && AppModel.talk.myLevel < root.quiet
                          //% "Quiet: saving battery"
                          ? "\u{1F50B} " + qsTrId("together.me.silence")
                          //% "Your microphone is open (%1)"
                          : "\u{1F399}\uFE0F " + qsTrId("together.me.on").arg(AppModel.microphone.modes.title(root.micMode))
                font.pixelSize: Theme.footnote
                color: Theme.text
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "partnerStateLine"
                Layout.fillWidth: true
                text: !root.connected
                      ? qsTrId("status.waiting").arg(AppModel.pairing.partnerDisplayName)
                      : AppModel.pairing.partner.openMic
                        //% "%1's microphone is open"
                        ? qsTrId("together.partner.on").arg(AppModel.pairing.partnerDisplayName)
                        //% "%1's microphone is closed"
                        : qsTrId("together.partner.off").arg(AppModel.pairing.partnerDisplayName)
                font.pixelSize: Theme.footnote
                color: Theme.muted
                wrapMode: Text.Wrap
            }
            FormSwitch {
                id: smartSwitch

                objectName: "smartSwitch"
                leftPadding: 0
                rightPadding: 0
                // Dimmed and drawn off while wide spectrum rules the gate out, as its caption
                // says; the stored choice comes back with another mode.
                enabled: root.micMode !== MicMode.WideSpectrum
                opacity: enabled ? 1 : 0.5
                checked: AppModel.settings.smartSaving && enabled
                onToggled: AppModel.settings.smartSaving = checked
                // Its title and caption are drawn inside it, not given as its text.
                Accessible.name: smartTitle.text
                Accessible.description: smartDescription.text

                contentItem: ColumnLayout {
                    spacing: 2

                    Text {
                        id: smartTitle

                        Layout.fillWidth: true
                        Layout.rightMargin: smartSwitch.indicator.width + 12
                        //% "Smart saving"
                        text: qsTrId("together.smart")
                        font.pixelSize: Theme.subheadline
                        font.bold: true
                        color: Theme.text
                    }
                    Text {
                        id: smartDescription

                        objectName: "smartDescription"
                        Layout.fillWidth: true
                        Layout.rightMargin: smartSwitch.indicator.width + 12
                        text: root.micMode === MicMode.WideSpectrum
                              //% "Off with Wide Spectrum, which keeps every sound"
                              ? qsTrId("together.smart.wideOff")
                              //% "Sends nothing while you are quiet, to save battery"
                              : qsTrId("together.smart.desc")
                        font.pixelSize: Theme.caption
                        color: Theme.muted
                        wrapMode: Text.Wrap
                    }
                }
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8

                Chip {
                    objectName: "togetherSpeakerChip"
                    symbol: AppModel.settings.speakerOn ? "speaker.wave.2.fill" : "speaker.slash.fill"
                    //% "Speaker"
                    text: qsTrId("common.speaker")
                    on: AppModel.settings.speakerOn
                    onClicked: AppModel.settings.speakerOn = !AppModel.settings.speakerOn
                }
                Chip {
                    objectName: "blackScreenChip"
                    symbol: "moon.fill"
                    //% "Black screen"
                    text: qsTrId("together.black")
                    on: false
                    toggle: false
                    onClicked: AppModel.blackScreen = true
                }
            }
            Text {
                Layout.fillWidth: true
                //% "Tip: the black screen keeps the line open while saving power."
                text: qsTrId("together.lockTip")
                font.pixelSize: Theme.caption
                color: Theme.muted
                wrapMode: Text.Wrap
            }
        }
    }
}

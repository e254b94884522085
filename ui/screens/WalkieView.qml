// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The walkie slot: the talk button in the partner's ring, the hint, the offer to hear the
// partner's last talk again, and lock, speaker and heart.
Item {
    id: root

    readonly property bool partnerTalking: AppModel.pairing.partnerTakesTurn

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Item {
            Layout.fillHeight: true
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 250

            Rectangle {
                id: partnerRing

                objectName: "partnerRing"
                anchors.centerIn: parent
                width: 214
                height: 214
                radius: width / 2
                color: "transparent"
                border.color: Theme.violet
                border.width: 4
                scale: 1 + Math.min(4 * AppModel.talk.partnerLevel, 0.25)
                opacity: root.partnerTalking ? 1 : 0
                visible: opacity > 0

                Behavior on scale {
                    NumberAnimation { duration: 100; easing.type: Easing.OutQuad }
                }
                Behavior on opacity {
                    NumberAnimation { duration: 100; easing.type: Easing.OutQuad }
                }
            }

            TalkButton {
                objectName: "talkButton"
                anchors.centerIn: parent
            }
        }

        Text {
            objectName: "walkieHint"
            Layout.fillWidth: true
            Layout.minimumHeight: 36
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            text: root.partnerTalking
                  //% "%1 is talking"
                  ? qsTrId("walkie.partnerTalking").arg(AppModel.pairing.partnerDisplayName)
                  : AppModel.talk.recordingNote || AppModel.pairing.link !== LinkState.Connected
                    //% "%1 gets what you say as a voice note"
                    ? qsTrId("walkie.willQueue").arg(AppModel.pairing.partnerDisplayName)
                    : AppModel.pairing.partner.speakerOn
                      //% "Heard right away, even with the app in the background"
                      ? qsTrId("walkie.backgroundHint")
                      //% "%1 has muted the speaker: you are not heard now"
                      : qsTrId("walkie.partnerMuted").arg(AppModel.pairing.partnerDisplayName)
            font.pixelSize: Theme.subheadline
            font.weight: root.partnerTalking ? Font.DemiBold : Font.Normal
            color: root.partnerTalking ? "#C4B5FD" : Theme.muted
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.Wrap
        }

        ReplayOffer {
            objectName: "replayOffer"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            visible: AppModel.replay.canReplay
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8

            Chip {
                objectName: "lockChip"
                symbol: "lock.fill"
                //% "Lock"
                text: qsTrId("walkie.lock")
                on: AppModel.talk.locked
                onClicked: AppModel.talk.toggleLock()
            }
            Chip {
                objectName: "speakerChip"
                symbol: AppModel.settings.speakerOn ? "speaker.wave.2.fill" : "speaker.slash.fill"
                //% "Speaker"
                text: qsTrId("common.speaker")
                on: AppModel.settings.speakerOn
                onClicked: AppModel.settings.speakerOn = !AppModel.settings.speakerOn
            }
            Chip {
                objectName: "heartChip"
                symbol: "heart.fill"
                //% "Heart"
                text: qsTrId("walkie.heart")
                on: false
                toggle: false
                onClicked: AppModel.touches.sendNudge("heartbeat")
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}

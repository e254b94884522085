// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import Amarel.Core
import Amarel.Present

// The audio section: sound quality, raw sound with headphones, the headset's play button as
// the talk button, and the microphone mode panel.
FormSection {
    id: root

    signal micPanelRequested

    //% "Audio"
    header: qsTrId("settings.audio")
    //% "Higher quality uses more data. Raw sound skips echo cancelling when you wear headphones."
    footer: HeadsetTalk.unavailable ? root.unavailableText : qsTrId("settings.audio.footer")

    //% "The desktop offers no media player service; the headset button stays with other players."
    readonly property string unavailableText: qsTrId("settings.headsetTalk.unavailable")

    QualityPicker {}
    FormSwitch {
        objectName: "rawSwitch"
        //% "Raw sound with headphones"
        text: qsTrId("settings.raw")
        checked: AppModel.settings.rawWithHeadphones
        onToggled: AppModel.settings.rawWithHeadphones = checked
    }
    FormSwitch {
        objectName: "headsetSwitch"
        //% "Headset button talks"
        text: qsTrId("settings.headsetTalk")
        checked: HeadsetTalk.enabled
        onToggled: HeadsetTalk.enabled = checked
    }
    FormButton {
        objectName: "micPickerButton"
        //% "Microphone mode…"
        text: qsTrId("settings.micPicker")
        onClicked: root.micPanelRequested()
    }
}

pragma ComponentBehavior: Bound
import Amarel.Core

// The audio section: sound quality, raw sound with headphones, and the microphone mode panel.
FormSection {
    id: root

    signal micPanelRequested

    //% "Audio"
    header: qsTrId("settings.audio")
    //% "Higher quality uses more data. Raw sound skips echo cancelling when you wear headphones."
    footer: qsTrId("settings.audio.footer")

    QualityPicker {}
    FormSwitch {
        objectName: "rawSwitch"
        //% "Raw sound with headphones"
        text: qsTrId("settings.raw")
        checked: AppModel.rawWithHeadphones
        onToggled: AppModel.rawWithHeadphones = checked
    }
    FormButton {
        objectName: "micPickerButton"
        //% "Microphone mode…"
        text: qsTrId("settings.micPicker")
        onClicked: root.micPanelRequested()
    }
}

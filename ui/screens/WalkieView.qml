pragma ComponentBehavior: Bound
import QtQuick
import Amarel.Theme
import Amarel.Core

// The walkie slot: talk while the button is held.
Item {
    id: root

    PrimaryButton {
        objectName: "talkButton"
        anchors.centerIn: parent
        width: Math.min(parent.width, 240)
        text: AppModel.transmitting
              //% "Talking…"
              ? qsTrId("walkie.talking")
              //% "Hold to talk"
              : qsTrId("walkie.hold")
        onPressed: AppModel.pttPress()
        onReleased: AppModel.pttRelease()
        onCanceled: AppModel.pttRelease()
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Amarel.Theme
import Amarel.Core

// Full-screen black over everything while the line stays open; a double tap or Escape leaves it.
Rectangle {
    id: root

    color: "black"
    focus: true
    Keys.onEscapePressed: AppModel.blackScreen = false

    // Takes every touch so nothing below reacts; single taps do nothing.
    MouseArea {
        anchors.fill: parent
        onDoubleClicked: AppModel.blackScreen = false
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        //% "Double-tap to wake the screen"
        text: qsTrId("together.black.hint")
        font.pixelSize: Theme.caption
        color: Qt.rgba(34 / 255, 34 / 255, 34 / 255, 1)
    }
}

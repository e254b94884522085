pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The together slot: open or close the own microphone for a shared, always-open line.
Card {
    id: root

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Text {
            Layout.fillWidth: true
            //% "Together"
            text: qsTrId("together.title")
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.text
        }
        Item {
            Layout.fillHeight: true
        }
        PrimaryButton {
            objectName: "openMicButton"
            Layout.fillWidth: true
            text: AppModel.openMic
                  //% "Close my microphone"
                  ? qsTrId("together.close")
                  //% "Open my microphone"
                  : qsTrId("together.open")
            onClicked: AppModel.toggleOpenMic()
        }
        Chip {
            objectName: "blackScreenChip"
            Layout.alignment: Qt.AlignHCenter
            symbol: "moon.fill"
            //% "Black screen"
            text: qsTrId("together.black")
            onClicked: AppModel.blackScreen = true
        }
    }
}

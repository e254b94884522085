pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The touch sheet: send a felt gesture to the partner.
ColumnLayout {
    id: root

    spacing: 12

    SheetHeader {
        Layout.fillWidth: true
        //% "Touch"
        title: qsTrId("touch.title")
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 8

        Repeater {
            model: [
                //% "Heartbeat"
                { name: "heartbeat", title: qsTrId("touch.heartbeat") },
                //% "Hug"
                { name: "hug", title: qsTrId("touch.hug") },
                //% "Kiss"
                { name: "kiss", title: qsTrId("touch.kiss") }
            ]

            delegate: Chip {
                required property var modelData

                symbol: "heart.fill"
                text: modelData.title
                onClicked: AppModel.sendNudge(modelData.name)
            }
        }
    }
    Item {
        Layout.fillHeight: true
    }
}

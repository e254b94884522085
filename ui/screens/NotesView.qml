pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The notes sheet: while it is shown, new notes count as read.
ColumnLayout {
    id: root

    spacing: 12
    Component.onCompleted: AppModel.notesVisible = true
    Component.onDestruction: AppModel.notesVisible = false

    SheetHeader {
        Layout.fillWidth: true
        //% "Notes"
        title: qsTrId("notes.title")
    }
    Text {
        Layout.fillWidth: true
        Layout.fillHeight: true
        //% "No notes yet. Write something sweet."
        text: qsTrId("notes.empty")
        font.pixelSize: Theme.subheadline
        color: Theme.muted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
}

// Not bound: the Loader of Qt 6.4 creates its item in a child context, which a bound component refuses.
import QtQuick
import QtQuick.Layouts
import Amarel.Core

// The paired screen: who and how the partner is, the talk mode, and the sheets for settings, notes and touch.
Item {
    id: root

    readonly property BottomSheet settingsSheet: settingsSheet
    readonly property BottomSheet notesSheet: notesSheet
    readonly property BottomSheet touchSheet: touchSheet

    Shortcut {
        sequence: "Ctrl+,"
        onActivated: settingsSheet.open()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        HeaderView {
            Layout.fillWidth: true
            onSettingsRequested: settingsSheet.open()
        }
        ExpiryBanner {
            Layout.fillWidth: true
        }
        InfoBar {
            Layout.fillWidth: true
        }
        MicModeBar {
            Layout.fillWidth: true
        }
        ModePicker {
            Layout.fillWidth: true
        }
        Loader {
            objectName: "talkSlot"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: AppModel.mode === AppMode.Together ? together : walkie
        }
        BottomBar {
            Layout.fillWidth: true
            onNotesRequested: notesSheet.open()
            onTouchRequested: touchSheet.open()
        }
    }

    Component {
        id: walkie

        WalkieView {}
    }
    Component {
        id: together

        TogetherView {}
    }

    BottomSheet {
        id: settingsSheet

        objectName: "settingsSheet"
        Loader {
            anchors.fill: parent
            active: settingsSheet.visible
            focus: true
            sourceComponent: SettingsView {
                objectName: "settingsView"
                onDone: settingsSheet.close()
            }
        }
    }
    BottomSheet {
        id: notesSheet

        objectName: "notesSheet"
        Loader {
            anchors.fill: parent
            active: notesSheet.visible
            focus: true
            sourceComponent: NotesView {}
        }
    }
    BottomSheet {
        id: touchSheet

        objectName: "touchSheet"
        twoHeights: true
        Loader {
            anchors.fill: parent
            active: touchSheet.visible
            focus: true
            sourceComponent: TouchView {}
        }
    }
}

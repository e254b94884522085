// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Not bound: the Loader of Qt 6.4 creates its item in a child context, which a bound component refuses.
import QtQuick
import QtQuick.Layouts
import Amarel.Core
import Amarel.Theme

// The paired screen: who and how the partner is, the talk mode, and the sheets for settings, notes and touch.
Item {
    id: root

    // A right-to-left language mirrors the screen: anchors, rows and layouts run from the right.
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    readonly property BottomSheet settingsSheet: settingsSheet
    readonly property BottomSheet notesSheet: notesSheet
    readonly property BottomSheet touchSheet: touchSheet

    Shortcut {
        sequence: "Ctrl+,"
        onActivated: settingsSheet.open()
    }

    // A desktop window: the talk column keeps a phone's comfortable width, centred, and from
    // about 900 px the notes stand beside it instead of in a sheet.
    readonly property bool wide: width >= 900
    readonly property real columnWidth: Math.min(width - 32, 520)

    ColumnLayout {
        id: talkColumn

        objectName: "talkColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        x: root.wide ? Math.max(16, (root.width - notesPanel.width - 32 - width) / 2)
                     : (root.width - width) / 2
        width: root.columnWidth
        spacing: 12

        HeaderView {
            Layout.fillWidth: true
            onSettingsRequested: settingsSheet.open()
        }
        KeyringBanner {
            Layout.fillWidth: true
        }
        PairingBanner {
            Layout.fillWidth: true
            onUnpairRequested: unpairDialog.open()
        }
        LinkBanner {
            Layout.fillWidth: true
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
            sourceComponent: AppModel.talk.mode === AppMode.Together ? together : walkie
        }
        BottomBar {
            Layout.fillWidth: true
            notesBeside: root.wide
            onNotesRequested: notesSheet.open()
            onTouchRequested: touchSheet.open()
        }
    }

    Rectangle {
        id: notesPanel

        objectName: "notesPanel"
        visible: root.wide
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 16
        width: root.wide ? Math.min(520, root.width - root.columnWidth - 48) : 0
        radius: 16
        color: Theme.bg
        border.color: Theme.line
        border.width: 1

        Loader {
            anchors.fill: parent
            anchors.topMargin: 8
            active: root.wide
            sourceComponent: NotesView {}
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
            // The sheet lives in the window's overlay, outside this screen's mirroring.
            LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true
            active: settingsSheet.visible
            focus: true
            sourceComponent: SettingsView {
                objectName: "settingsView"
                // An id outside the component: Qt 6.4's qmllint does not see it; it resolves.
                onDone: settingsSheet.close() // qmllint disable unqualified
            }
        }
    }
    UnpairDialog {
        id: unpairDialog

        objectName: "mainUnpairDialog"
        onAccepted: AppModel.pairing.unpair()
    }
    BottomSheet {
        id: notesSheet

        objectName: "notesSheet"
        Loader {
            anchors.fill: parent
            // The sheet lives in the window's overlay, outside this screen's mirroring.
            LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true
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
            // The sheet lives in the window's overlay, outside this screen's mirroring.
            LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true
            active: touchSheet.visible
            focus: true
            sourceComponent: TouchView {}
        }
    }
}

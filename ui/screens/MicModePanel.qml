// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// Our microphone-mode panel: the system's three modes; choosing one asks the system to apply it.
Dialog {
    id: root

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 340, 380)
    modal: true
    focus: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: Theme.card
        radius: 16
        border.color: Theme.line
        border.width: 1
    }

    contentItem: ColumnLayout {
        // A dialog lives in the window's overlay, outside the screens' mirroring.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        spacing: 8

        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            //% "Microphone mode"
            text: qsTrId("mic.panel.title")
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
        }
        Repeater {
            model: AppModel.microphone.modes

            delegate: Button {
                id: choice

                required property int mode
                required property string title
                required property string symbol
                readonly property bool active: AppModel.microphone.activeModeKnown && AppModel.microphone.activeMode === mode

                objectName: "micChoice" + mode
                Layout.fillWidth: true
                padding: 12
                text: title
                font.pixelSize: Theme.body
                Accessible.role: Accessible.RadioButton
                Accessible.checked: active
                onClicked: {
                    Present.chooseSystemMicMode(mode);
                    root.close();
                }

                contentItem: RowLayout {
                    spacing: 10

                    Symbol {
                        name: choice.symbol
                        font.pixelSize: Theme.title3
                        color: choice.active ? Theme.accent : Theme.muted
                    }
                    Text {
                        Layout.fillWidth: true
                        text: choice.text
                        font: choice.font
                        color: Theme.text
                    }
                    Symbol {
                        name: "checkmark"
                        color: Theme.accent
                        visible: choice.active
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: choice.down ? Theme.line : Theme.bg2

                    FocusRing {
                        radius: 15
                        shown: choice.visualFocus
                    }
                }
            }
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects // qmllint disable import
import Amarel.Theme

// A pill at the bottom of the screen that never takes touches; it slides and fades in and out.
Item {
    id: root

    required property string message
    // Keeps the last text while the pill leaves.
    property string shownText: message
    readonly property bool shown: message !== ""
    readonly property Item pill: pill

    onMessageChanged: if (message !== "")
        shownText = message
    enabled: false
    Accessible.role: Accessible.AlertMessage
    Accessible.name: shownText

    Rectangle {
        id: pill

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Above the bottom bar, whose labels it must not hide.
        anchors.bottomMargin: 60 - offset
        width: Math.min(implicitWidth, root.width - 32)
        implicitWidth: label.implicitWidth + 32
        height: label.implicitHeight + 20
        radius: height / 2
        color: Theme.toast
        border.color: Theme.line
        border.width: 1
        opacity: root.shown ? 1 : 0
        visible: opacity > 0

        property real offset: root.shown ? 0 : height + 60

        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: DropShadow {
            color: Qt.rgba(0, 0, 0, 0.4)
            radius: 14
            samples: 29
            verticalOffset: 6
            transparentBorder: true
        }

        Behavior on opacity {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutQuad
            }
        }
        Behavior on offset {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutQuad
            }
        }

        Text {
            id: label

            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 64)
            text: root.shownText
            font.pixelSize: Theme.subheadline
            color: Theme.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}

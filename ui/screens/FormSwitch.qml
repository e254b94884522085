// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme

// A form row with a title and an on/off switch tinted with the accent.
Switch {
    id: root

    Layout.fillWidth: true
    Layout.minimumHeight: 44
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: Theme.body
    LayoutMirroring.enabled: false
    // The switch sits at the trailing edge and slides towards it when on, as the reading goes.
    readonly property bool rightToLeft: Application.layoutDirection === Qt.RightToLeft

    indicator: Rectangle {
        x: root.rightToLeft ? root.leftPadding : root.width - width - root.rightPadding
        y: (root.height - height) / 2
        implicitWidth: 50
        implicitHeight: 30
        radius: 15
        color: root.checked ? Theme.accent : Theme.line

        Rectangle {
            x: root.checked !== root.rightToLeft ? parent.width - width - 2 : 2
            y: 2
            width: 26
            height: 26
            radius: 13
            color: "white"

            Behavior on x {
                NumberAnimation {
                    duration: 120
                }
            }
        }
        FocusRing {
            radius: 18
            shown: root.visualFocus
        }
    }

    contentItem: Text {
        leftPadding: root.rightToLeft ? root.indicator.width + 12 : 0
        rightPadding: root.rightToLeft ? 0 : root.indicator.width + 12
        text: root.text
        font: root.font
        color: Theme.text
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
}

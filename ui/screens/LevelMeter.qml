// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme

// One level meter of the together card: the title, then a bar whose fill lifts quiet levels.
RowLayout {
    id: root

    property string title
    property real value: 0
    // The square root lifts quiet levels; about 0.148 and more fills the bar.
    readonly property real fraction: Math.min(2.6 * Math.sqrt(Math.max(value, 0)), 1)

    spacing: 10

    Text {
        Layout.preferredWidth: 90
        text: root.title
        font.pixelSize: Theme.footnote
        color: Theme.muted
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Rectangle {
        id: track

        Layout.fillWidth: true
        Layout.preferredHeight: 10
        radius: 5
        color: Theme.bg2

        Rectangle {
            objectName: "meterFill"
            height: parent.height
            radius: 5
            width: track.width * root.fraction
            visible: width > 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.violet }
                GradientStop { position: 1; color: Theme.accent }
            }

            Behavior on width {
                NumberAnimation { duration: 100 }
            }
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Amarel.Theme

// A filled, rounded button in its tint with a white label and symbol.
Rectangle {
    id: root

    required property string text
    required property string symbol
    required property color tint

    signal clicked

    implicitHeight: 34
    radius: 10
    color: area.pressed ? Qt.darker(tint, 1.2) : tint
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    RowLayout {
        anchors.centerIn: parent
        spacing: 6

        Glyph {
            name: root.symbol
            color: "white"
            font.pixelSize: Theme.caption + 3
        }
        Text {
            text: root.text
            color: "white"
            font.pixelSize: Theme.caption
            font.weight: Font.DemiBold
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}

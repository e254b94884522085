// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// A preset touch of the touch sheet: its emoji above its name on a card.
Button {
    id: root

    required property string emoji

    topPadding: 14
    bottomPadding: 14
    leftPadding: 4
    rightPadding: 4
    font.pixelSize: Theme.caption
    font.weight: Font.DemiBold
    Accessible.name: text

    contentItem: Column {
        spacing: 6

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.emoji
            font.family: "Noto Color Emoji"
            font.pixelSize: 30
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            text: root.text
            font: root.font
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: 16
        color: root.down ? Theme.bg2 : Theme.card
        border.color: Theme.line
        border.width: 1

        FocusRing {
            radius: 16
            shown: root.visualFocus
        }
    }
}

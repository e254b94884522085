// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme
import Amarel.Core

// The voice notes' playback speed: each click moves on to the next of 1×, 1.5× and 2×.
Button {
    id: root

    objectName: "speedChip"
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    text: AppModel.notes.speed.toLocaleString(Qt.locale(), "f", AppModel.notes.speed % 1 ? 1 : 0) + "\u00D7"
    font.pixelSize: Theme.footnote
    font.weight: Font.DemiBold
    //% "Voice note speed %1"
    Accessible.name: qsTrId("notes.speed").arg(text)
    onClicked: AppModel.notes.speed = AppModel.notes.speed === 1 ? 1.5 : AppModel.notes.speed === 1.5 ? 2 : 1

    contentItem: Text {
        text: root.text
        font: root.font
        color: AppModel.notes.speed === 1 ? Theme.muted : Theme.text
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        implicitWidth: 48
        radius: height / 2
        color: Theme.bg2
        border.color: AppModel.notes.speed === 1 ? Theme.line : Theme.accent
        border.width: 1

        FocusRing {
            radius: height / 2
            shown: root.visualFocus
        }
    }
}

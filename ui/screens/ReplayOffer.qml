// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// Under the walkie's hint: hear the partner's last talk again, how long it lasts and how long
// ago it ended, and keep it as a voice note.
Column {
    id: root

    spacing: 6

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Chip {
            objectName: "replayChip"
            symbol: AppModel.replay.replaying ? "stop.fill" : "arrow.counterclockwise"
            text: Present.replayLabel
            on: AppModel.replay.replaying
            onClicked: AppModel.replay.toggleReplay()
        }
        Chip {
            objectName: "keepChip"
            symbol: "square.and.arrow.down"
            text: Present.keepLabel
            enabled: AppModel.replay.canKeep
            opacity: enabled ? 1 : 0.45
            onClicked: AppModel.replay.keepAsNote()
        }
    }

    Text {
        objectName: "replayDetail"
        anchors.horizontalCenter: parent.horizontalCenter
        text: Present.replayDetail
        font.pixelSize: Theme.footnote
        color: Theme.muted
    }
}

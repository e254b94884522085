// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// The switch between the two talk modes; choosing the selected one sets it again.
Rectangle {
    id: root

    implicitHeight: row.implicitHeight + 8
    radius: 14
    color: Theme.bg2
    border.color: Theme.line
    border.width: 1

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: 4
        spacing: 4

        ModeSegment {
            objectName: "walkieSegment"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            symbol: "antenna.radiowaves.left.and.right"
            //% "Walkie"
            text: qsTrId("mode.walkie")
            selected: AppModel.talk.mode === AppMode.Walkie
            onClicked: AppModel.talk.mode = AppMode.Walkie
        }
        ModeSegment {
            objectName: "togetherSegment"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            symbol: "moon.stars.fill"
            //% "Together"
            text: qsTrId("mode.together")
            selected: AppModel.talk.mode === AppMode.Together
            onClicked: AppModel.talk.mode = AppMode.Together
        }
    }
}

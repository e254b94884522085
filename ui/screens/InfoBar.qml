// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Present

// Facts about the partner's side: local time, battery, a muted speaker; each only when it applies.
RowLayout {
    id: root

    spacing: 14

    InfoItem {
        objectName: "partnerTime"
        visible: Present.partnerTimeShown
        symbol: Present.partnerTimeIcon
        text: Present.partnerTimeText
    }
    InfoItem {
        objectName: "battery"
        visible: Present.batteryShown
        symbol: Present.batteryIcon
        text: Present.batteryText
    }
    InfoItem {
        objectName: "partnerMuted"
        visible: Present.partnerMutedShown
        symbol: "speaker.slash.fill"
        //% "Speaker off"
        text: qsTrId("info.partnerMuted")
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: 18
    }
}

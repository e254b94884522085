// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Widget

// The two one-tap actions, sharing the row equally.
RowLayout {
    id: root

    required property CardModel model

    spacing: 8

    ActionButton {
        objectName: "heartbeatButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: root.model.heartbeatText
        symbol: "heart.fill"
        tint: Theme.accent
        onClicked: root.model.sendHeartbeat()
    }
    ActionButton {
        objectName: "speakerButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: root.model.speakerText
        symbol: root.model.speakerSymbol
        tint: Theme.violet
        onClicked: root.model.toggleSpeaker()
    }
}

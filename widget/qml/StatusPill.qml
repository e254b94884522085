// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Widget

// The partner's battery (when reported) and the online dot.
RowLayout {
    id: root

    required property CardModel model

    spacing: 4

    Glyph {
        objectName: "batterySymbol"
        visible: root.model.batteryText !== ""
        name: "battery.75percent"
        color: Theme.muted
        font.pixelSize: Theme.caption2 + 2
    }
    Text {
        objectName: "batteryText"
        visible: root.model.batteryText !== ""
        text: root.model.batteryText
        color: Theme.muted
        font.pixelSize: Theme.caption2
    }
    Rectangle {
        objectName: "onlineDot"
        implicitWidth: 7
        implicitHeight: 7
        radius: 3.5
        color: root.model.dotColor
    }
}

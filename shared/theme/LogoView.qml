// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme
import Qt5Compat.GraphicalEffects // qmllint disable import

// The round logo: a heart with radio waves on a pink gradient, casting an accent shadow.
Item {
    id: root

    property real size: 84

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Item {
        id: logo

        anchors.fill: parent
        // Shader effects need a hardware renderer; the software one draws the logo without shadow.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: DropShadow {
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
            radius: 20
            samples: 41
            horizontalOffset: 0
            verticalOffset: 8
            transparentBorder: true
        }

        GradientRect {
            anchors.fill: parent
            radius: root.size / 2
            startColor: Theme.logoStart
            endColor: Theme.logoEnd
        }
        Symbol {
            anchors.centerIn: parent
            name: "heart.fill"
            font.pixelSize: root.size * 0.42
            color: "white"
        }
        Symbol {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: root.size * 0.3
            anchors.verticalCenterOffset: -root.size * 0.3
            name: "dot.radiowaves.right"
            font.pixelSize: root.size * 0.24
            color: "white"
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme
import QtQuick.Shapes

// The window's background: the base colour with a soft glow centred at the top middle.
Rectangle {
    id: root

    color: Theme.bg

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: root.width / 2
                centerY: 0
                centerRadius: 620
                focalX: root.width / 2
                focalY: 0
                focalRadius: 0
                GradientStop {
                    position: 0
                    color: Theme.backdropGlow
                }
                GradientStop {
                    position: 1
                    color: Theme.bg
                }
            }
            startX: 0
            startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }
}

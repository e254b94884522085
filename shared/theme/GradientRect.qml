// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme
import QtQuick.Shapes

// A rounded rectangle filled with a gradient running from its top-left to its bottom-right corner.
Shape {
    id: root

    property color startColor: Theme.accent
    property color endColor: Theme.accentGradientEnd
    property real radius: 14
    readonly property real corner: Math.min(radius, width / 2, height / 2)

    // Smooth edges on the hardware renderers; the software one antialiases by itself.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: root.width
            y2: root.height
            GradientStop {
                position: 0
                color: root.startColor
            }
            GradientStop {
                position: 1
                color: root.endColor
            }
        }
        startX: root.corner
        startY: 0
        PathLine { x: root.width - root.corner; y: 0 }
        PathArc { x: root.width; y: root.corner; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: root.width; y: root.height - root.corner }
        PathArc { x: root.width - root.corner; y: root.height; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: root.corner; y: root.height }
        PathArc { x: 0; y: root.height - root.corner; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: 0; y: root.corner }
        PathArc { x: root.corner; y: 0; radiusX: root.corner; radiusY: root.corner }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// A rounded rectangle's outline dashed 6 on, 4 off, drawn just inside its bounds.
Shape {
    id: root

    property color color: "white"
    property real radius: 14
    readonly property real corner: Math.min(radius, width / 2, height / 2)
    readonly property real inset: 0.5

    ShapePath {
        strokeColor: root.color
        strokeWidth: 1
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        dashPattern: [6, 4]
        startX: root.corner
        startY: root.inset
        PathLine { x: root.width - root.corner; y: root.inset }
        PathArc { x: root.width - root.inset; y: root.corner; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: root.width - root.inset; y: root.height - root.corner }
        PathArc { x: root.width - root.corner; y: root.height - root.inset; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: root.corner; y: root.height - root.inset }
        PathArc { x: root.inset; y: root.height - root.corner; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: root.inset; y: root.corner }
        PathArc { x: root.corner; y: root.inset; radiusX: root.corner; radiusY: root.corner }
    }
}

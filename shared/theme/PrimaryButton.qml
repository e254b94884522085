// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme
import QtQuick.Controls.Basic

// The full-width main action: white semibold title on the accent gradient.
Button {
    id: root

    topPadding: 14
    bottomPadding: 14
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: Theme.body
    font.weight: Font.DemiBold
    opacity: enabled ? (down ? 0.85 : 1) : 0.4

    contentItem: Text {
        text: root.text
        font: root.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: GradientRect {
        implicitHeight: 48
        radius: 14

        FocusRing {
            radius: 17
            shown: root.visualFocus
        }
    }
}

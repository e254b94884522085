// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// A button drawn as a symbol only; its text is what assistive technology reads.
Button {
    id: root

    required property string symbol
    property color color: Theme.muted

    padding: 8
    display: AbstractButton.IconOnly
    Accessible.name: text
    // Only a symbol shows: the pointer and the keyboard get its name too.
    ToolTip.visible: (hovered || visualFocus) && text !== ""
    ToolTip.delay: 600
    ToolTip.text: text

    contentItem: Symbol {
        name: root.symbol
        font.pixelSize: Theme.title3 + 4
        color: root.color
        opacity: root.down ? 0.6 : 1
    }

    background: Item {
        FocusRing {
            radius: 8
            shown: root.visualFocus
        }
    }
}

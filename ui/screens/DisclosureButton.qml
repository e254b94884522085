// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// The label of a foldable group: its title and a chevron that turns when the group is open.
Button {
    id: root

    property bool expanded: false

    padding: 4
    font.pixelSize: Theme.subheadline
    Accessible.role: Accessible.ButtonDropDown

    contentItem: Row {
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.font
            color: Theme.muted
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            // Points along the reading direction: left in a right-to-left language.
            name: root.expanded ? "chevron.down" : root.mirrored ? "chevron.left" : "chevron.right"
            color: Theme.muted
        }
    }

    background: Item {
        FocusRing {
            radius: 6
            shown: root.visualFocus
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Amarel.Theme

// A row of a form: a title on the left and its value on the right.
RowLayout {
    id: root

    required property string title
    property string value: ""

    Layout.fillWidth: true
    Layout.leftMargin: 16
    Layout.rightMargin: 16
    Layout.minimumHeight: 44
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    Text {
        text: root.title
        font.pixelSize: Theme.body
        color: Theme.text
    }
    Text {
        Layout.fillWidth: true
        text: root.value
        font.pixelSize: Theme.body
        color: Theme.muted
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
    }
}

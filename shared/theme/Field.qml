// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme

// A text field in the field look.
TextField {
    id: root

    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    color: Theme.text
    placeholderTextColor: Theme.muted
    selectionColor: Theme.accentDeep
    selectedTextColor: Theme.text
    font.pixelSize: Theme.body
    // What the empty field shows is what a screen reader calls it, unless the caller names it.
    Accessible.name: placeholderText

    background: FieldBackground {
        implicitWidth: 200
        focused: root.activeFocus
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Theme

// The ring drawn around a control that has keyboard focus; place it inside the control's background.
Rectangle {
    property bool shown: false

    anchors.fill: parent
    anchors.margins: -3
    color: "transparent"
    border.color: Theme.accent2
    border.width: 2
    visible: shown
}

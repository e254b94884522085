// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Amarel.Widget

// The card: a small frameless window holding the lock-screen view; on top while pinned.
Window {
    id: root

    required property CardModel model

    width: 380
    height: view.implicitHeight
    color: "transparent"
    title: model.partnerName
    flags: Qt.Tool | Qt.FramelessWindowHint | (model.pinned ? Qt.WindowStaysOnTopHint : 0)

    LockScreenView {
        id: view

        anchors.fill: parent
        model: root.model
        focus: true
        Keys.onEscapePressed: root.hide()
    }
}

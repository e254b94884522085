// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Amarel.Theme
import Amarel.Present

// The one window: phone proportions, dark colours, the accent as the controls' tint.
ApplicationWindow {
    id: window

    width: 390
    height: 844
    minimumWidth: 360
    minimumHeight: 640
    visible: true
    title: "Amarel"
    color: Theme.bg
    font.pixelSize: Theme.body
    // On the window, so the sheets and dialogs in its overlay are mirrored too.
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    palette {
        window: Theme.bg
        windowText: Theme.text
        base: Theme.bg2
        alternateBase: Theme.card
        text: Theme.text
        button: Theme.card
        buttonText: Theme.text
        brightText: "white"
        highlight: Theme.accent
        highlightedText: "white"
        placeholderText: Theme.muted
        toolTipBase: Theme.card
        toolTipText: Theme.text
        light: Theme.line
        midlight: Theme.line
        mid: Theme.line
        dark: Theme.bg2
        shadow: "black"
    }

    RootView {
        anchors.fill: parent
    }
    // Closing may leave Amarel listening in the background; this always ends it.
    Shortcut {
        // QtQuick's StandardKey is missing from Qt 6.4's types for qmllint.
        sequence: StandardKey.Quit // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: Present.quit()
    }
}

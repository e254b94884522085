// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Present

// At most one warning about an install that expires soon; the own one opens the refresher.
Button {
    id: root

    readonly property bool mine: Present.expiryBanner === "mine"

    visible: Present.expiryBanner !== "none"
    enabled: mine
    padding: 12
    Accessible.name: Present.expiryMessage
    Accessible.description: Present.expiryAction
    onClicked: Present.openRefresher()

    contentItem: RowLayout {
        spacing: 10

        Symbol {
            name: root.mine ? "arrow.clockwise.circle.fill" : "exclamationmark.triangle.fill"
            font.pixelSize: Theme.title3 + 2
            color: Theme.warn
        }
        Text {
            objectName: "expiryMessage"
            Layout.fillWidth: true
            text: Present.expiryMessage
            font.pixelSize: Theme.footnote
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Text {
            visible: text !== ""
            text: Present.expiryAction
            font.pixelSize: Theme.footnote
            font.bold: true
            color: Theme.warn
        }
    }

    background: Rectangle {
        radius: 14
        color: Qt.rgba(Theme.warn.r, Theme.warn.g, Theme.warn.b, 0.12)
        border.color: Qt.rgba(Theme.warn.r, Theme.warn.g, Theme.warn.b, 0.4)
        border.width: 1

        FocusRing {
            radius: 17
            shown: root.visualFocus
        }
    }
}

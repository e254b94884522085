// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core

// Why the relay cannot be reached, once an attempt has failed, and a way to try again now
// instead of after the back-off.
Control {
    id: root

    visible: AppModel.pairing.linkProblem !== "" && !AppModel.pairing.ended
             && AppModel.pairing.link !== LinkState.Connected && AppModel.pairing.link !== LinkState.Waiting
    padding: 12
    Accessible.role: Accessible.AlertMessage
    Accessible.name: AppModel.pairing.linkProblem

    contentItem: RowLayout {
        spacing: 10

        Symbol {
            name: "exclamationmark.circle"
            font.pixelSize: Theme.title3 + 2
            color: Theme.bad
        }
        Text {
            objectName: "linkProblem"
            Layout.fillWidth: true
            text: AppModel.pairing.linkProblem
            font.pixelSize: Theme.footnote
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Button {
            id: retry

            objectName: "retryNow"
            //% "Retry now"
            text: qsTrId("link.retry")
            padding: 8
            onClicked: AppModel.pairing.retryNow()
            contentItem: Text {
                text: retry.text
                font.pixelSize: Theme.footnote
                font.bold: true
                color: Theme.accent
            }
            background: Rectangle {
                radius: 10
                color: retry.down ? Theme.line : "transparent"

                FocusRing {
                    radius: 12
                    shown: retry.visualFocus
                }
            }
        }
    }

    background: Rectangle {
        radius: 14
        color: Qt.rgba(Theme.bad.r, Theme.bad.g, Theme.bad.b, 0.12)
        border.color: Qt.rgba(Theme.bad.r, Theme.bad.g, Theme.bad.b, 0.4)
        border.width: 1
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Amarel.Theme

// A sheet that rises from the bottom of the window; a drag down on its top, Escape or a tap outside closes it.
// Give it a Loader active while the sheet is visible so its content is created fresh each time it opens.
Popup {
    id: root

    // A sheet with two resting heights starts at the medium one; a drag up makes it large.
    property bool twoHeights: false
    property bool large: !twoHeights
    property real dragOffset: 0
    readonly property real windowHeight: parent ? parent.height : 0

    // In a wide desktop window the sheet is a panel along the right edge, the full height.
    readonly property bool side: parent ? parent.width >= 900 : false

    parent: T.Overlay.overlay
    x: side ? parent.width - width + Math.max(dragOffset, 0) : 0
    width: parent ? (side ? Math.min(480, parent.width) : parent.width) : 0
    height: side ? windowHeight : large ? windowHeight - 24 : Math.round(windowHeight * 0.55)
    y: side ? 0 : windowHeight - height + Math.max(dragOffset, 0)
    modal: true
    focus: true
    dim: true
    padding: 0
    topPadding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: {
        large = !twoHeights;
        dragOffset = 0;
    }

    enter: Transition {
        NumberAnimation {
            property: "dragOffset"
            from: root.height
            to: 0
            duration: 220
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "dragOffset"
            to: root.height
            duration: 180
            easing.type: Easing.InCubic
        }
    }

    // Beside Escape, a drag and a tap outside, a close that shows: above the content, left of
    // its title.
    IconButton {
        objectName: "sheetClose"
        z: 1
        // At the leading edge: the right one in a right-to-left language.
        x: Application.layoutDirection === Qt.RightToLeft ? root.availableWidth - width - 8 : 8
        y: 0
        symbol: "xmark"
        //% "Close"
        text: qsTrId("sheet.close")
        onClicked: root.close()
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    background: Rectangle {
        color: Theme.bg
        radius: 16
        border.color: Theme.line
        border.width: 1

        // Square bottom corners: the sheet runs into the window's bottom edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 1
            anchors.rightMargin: 1
            height: 16
            color: Theme.bg
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            width: 36
            height: 5
            radius: 2.5
            color: Theme.line
        }
        // The grab area along the top: down closes (or shrinks a large two-height sheet), up enlarges.
        Item {
            objectName: "grabArea"
            anchors.left: parent.left
            anchors.right: parent.right
            height: 56

            DragHandler {
                id: drag

                target: null
                xAxis.enabled: false
                onTranslationChanged: root.dragOffset = translation.y
                onActiveChanged: {
                    if (active)
                        return;
                    const moved = root.dragOffset;
                    root.dragOffset = 0;
                    if (moved > 80 && root.twoHeights && root.large)
                        root.large = false;
                    else if (moved > 80)
                        root.close();
                    else if (moved < -60 && root.twoHeights)
                        root.large = true;
                }
            }
        }
    }
}

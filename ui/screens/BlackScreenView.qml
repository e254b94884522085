// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Amarel.Theme
import Amarel.Core

// Full-screen black over everything while the line stays open: the window goes full screen,
// the pointer hides, a faint dot follows the partner's voice. A double tap, a double click or
// Escape leaves it; single taps do nothing. The model does the rest (inhibit, brightness).
Rectangle {
    id: root

    // How the window was shown before, to give it back on leaving.
    property int windowVisibility: Window.Windowed
    property var shownIn: null

    function leave() {
        AppModel.blackScreen = false;
    }

    color: "black"
    focus: true
    Keys.onEscapePressed: leave()

    Component.onCompleted: {
        forceActiveFocus();
        shownIn = Window.window;
        if (shownIn) {
            windowVisibility = shownIn.visibility;
            shownIn.showFullScreen();
        }
    }
    Component.onDestruction: {
        if (!shownIn || shownIn.visibility !== Window.FullScreen)
            return;
        if (windowVisibility === Window.Maximized)
            shownIn.showMaximized();
        else if (windowVisibility !== Window.FullScreen)
            shownIn.showNormal();
    }

    // Takes every press, so nothing below reacts, and hides the pointer.
    MouseArea {
        objectName: "blackScreenArea"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.BlankCursor
        hoverEnabled: true
        onDoubleClicked: root.leave()
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        objectName: "voiceDot"
        anchors.centerIn: parent
        width: 10
        height: 10
        radius: 5
        color: "#3B1A2A"
        // Up to seven times its size, reached at a level of 0.2.
        scale: 1 + Math.min(30 * AppModel.talk.partnerLevel, 6)

        Behavior on scale {
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        //% "Double-tap to wake the screen"
        text: qsTrId("together.black.hint")
        font.pixelSize: Theme.caption
        color: Qt.rgba(34 / 255, 34 / 255, 34 / 255, 1)
    }
}

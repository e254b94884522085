// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The round talk button: one press when a touch starts, one release when that touch ends,
// wherever the finger has gone by then.
Item {
    id: root

    // True from touch-down until that touch ends.
    readonly property bool pressed: area.held
    // What the button shows; bound to the model.
    property bool live: AppModel.talk.buttonLive
    property bool locked: AppModel.talk.locked
    property bool recording: AppModel.talk.recordingNote
    readonly property string label: AppModel.talk.buttonLabel(recording, locked, live)
    // Inner to outer stops of the body, by the look the model picks.
    readonly property var stops: ({
        [Talk.Recording]: ["#FFD27A", "#F59E0B", "#B45309"],
        [Talk.Live]: ["#FFB3C8", "#FF3D75", "#A51F52"],
        [Talk.Resting]: ["#FF86A8", Theme.accent, Theme.accentDeep]
    })[AppModel.talk.buttonLook(recording, live)]

    function toggleTalk() {
        if (area.held)
            area.end();
        else
            area.begin();
    }

    implicitWidth: 230
    implicitHeight: 230

    Accessible.role: Accessible.Button
    Accessible.name: qsTrId("walkie.hold")
    // What the button says now (talking, recording, locked); pressed while it talks.
    Accessible.description: root.label
    Accessible.pressed: root.pressed
    // A screen reader cannot hold: its press starts, the next one stops.
    Accessible.onPressAction: toggleTalk()
    // Space talks anywhere in the window (TalkKey); Enter with the focus here starts and stops.
    activeFocusOnTab: true
    Keys.onReturnPressed: event => {
        if (!event.isAutoRepeat)
            root.toggleTalk();
    }
    Keys.onEnterPressed: event => {
        if (!event.isAutoRepeat)
            root.toggleTalk();
    }
    onActiveFocusChanged: if (!activeFocus)
        area.end()

    // Only the keyboard gives this button the focus (a press does not), so the ring shows for it.
    FocusRing {
        anchors.margins: 10
        radius: width / 2
        shown: root.activeFocus
    }

    // Grows from the button's edge and fades, once a second, only while live.
    Rectangle {
        id: pulseRing

        objectName: "pulseRing"
        anchors.centerIn: parent
        width: 230
        height: 230
        radius: width / 2
        color: "transparent"
        border.color: Theme.accent2
        border.width: 3
        visible: root.live && !Present.reducedMotion

        ParallelAnimation {
            running: pulseRing.visible
            loops: Animation.Infinite
            onRunningChanged: if (!running) {
                pulseRing.scale = 1;
                pulseRing.opacity = 1;
            }
            NumberAnimation { target: pulseRing; property: "scale"; from: 1; to: 1.18; duration: 1000; easing.type: Easing.OutQuad }
            NumberAnimation { target: pulseRing; property: "opacity"; from: 1; to: 0; duration: 1000; easing.type: Easing.OutQuad }
        }
    }

    Item {
        id: body

        objectName: "talkBody"
        anchors.centerIn: parent
        width: 204
        height: 204
        scale: root.pressed ? 0.94 : 1

        Behavior on scale {
            NumberAnimation { duration: 80; easing.type: Easing.OutQuad }
        }

        // A soft shadow of the accent below the body, drawn without shader effects so the
        // software renderer shows it as well.
        Shape {
            x: -22
            y: 14 - 22
            width: body.width + 44
            height: body.height + 44

            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: 124; centerY: 124; centerRadius: 124
                    focalX: 124; focalY: 124; focalRadius: 80
                    GradientStop { position: 0; color: Qt.rgba(1, 92 / 255, 138 / 255, 0.35) }
                    GradientStop { position: 1; color: "transparent" }
                }
                PathAngleArc { centerX: 124; centerY: 124; radiusX: 124; radiusY: 124; startAngle: 0; sweepAngle: 360 }
            }
        }

        Shape {
            objectName: "talkGradient"
            anchors.fill: parent
            property var stops: root.stops
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.samples: 4

            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: body.width * 0.35; centerY: body.height * 0.3; centerRadius: 150
                    focalX: body.width * 0.35; focalY: body.height * 0.3; focalRadius: 4
                    GradientStop { position: 0; color: root.stops[0] }
                    GradientStop { position: 0.5; color: root.stops[1] }
                    GradientStop { position: 1; color: root.stops[2] }
                }
                PathAngleArc { centerX: 102; centerY: 102; radiusX: 102; radiusY: 102; startAngle: 0; sweepAngle: 360 }
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 8

            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: root.locked ? "lock.open.fill" : "mic.fill"
                font.pixelSize: 52
                color: "white"
            }
            Text {
                objectName: "talkLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, 150)
                text: root.label
                font.pixelSize: Theme.subheadline
                font.bold: true
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }

    // Only the first touch point counts: a second finger neither presses nor releases again.
    // Moving off the button never cancels; a grab taken by something else ends the touch.
    MouseArea {
        id: area

        property bool held: false

        function begin() {
            if (held)
                return;
            held = true;
            AppModel.talk.pttPress();
        }
        function end() {
            if (!held)
                return;
            held = false;
            AppModel.talk.pttRelease();
        }

        objectName: "talkArea"
        anchors.fill: parent
        preventStealing: true
        onPressed: begin()
        onReleased: end()
        onCanceled: end()
        Component.onDestruction: end()
    }
}

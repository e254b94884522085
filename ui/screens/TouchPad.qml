// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The live touch pad. A press or a touch anywhere on it starts a drag: each point is clamped,
// felt and sent by the model; the end of the drag is sent as a forced 0/0. The violet glow
// follows the partner's touch alone.
Rectangle {
    id: root

    // The finger on the pad in its own coordinates; null while none rests on it.
    property var finger: null

    objectName: "touchPad"
    // From the keyboard: Tab here, the arrows move a finger in steps (up stronger, right
    // sharper) and Enter puts it down or lifts it.
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    //% "Touch pad"
    Accessible.name: qsTrId("a11y.touchPad")
    Accessible.description: Present.padSpoken(finger, width, height)
    Keys.onPressed: event => {
        const steps = {
            [Qt.Key_Left]: [-1, 0],
            [Qt.Key_Right]: [1, 0],
            [Qt.Key_Up]: [0, 1],
            [Qt.Key_Down]: [0, -1]
        };
        const step = steps[event.key];
        if (step !== undefined) {
            const to = AppModel.touches.padStep(finger, step[0], step[1], width, height);
            finger = AppModel.touches.padTouch(to.x, to.y, width, height, finger === null);
            event.accepted = true;
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat) {
            if (finger !== null) {
                release();
            } else {
                const centre = AppModel.touches.padStep(null, 0, 0, width, height);
                finger = AppModel.touches.padTouch(centre.x, centre.y, width, height, true);
            }
            event.accepted = true;
        }
    }
    onActiveFocusChanged: if (!activeFocus)
        release()
    // A sheet closed under the finger still ends the partner's vibration.
    Component.onDestruction: release()
    radius: 22
    border.color: Theme.line
    border.width: 1
    gradient: Gradient {
        GradientStop {
            position: 0
            color: "#2A1D3A"
        }
        GradientStop {
            position: 1
            color: Theme.bg2
        }
    }

    Rectangle {
        objectName: "incomingGlow"
        anchors.centerIn: parent
        width: 60
        height: 60
        radius: 30
        color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.35)
        scale: 1 + 2.5 * AppModel.touches.incoming
        opacity: AppModel.touches.incoming > 0.01 ? 1 : 0

        Behavior on scale {
            NumberAnimation {
                duration: 120
                easing.type: Easing.OutQuad
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: 120
                easing.type: Easing.OutQuad
            }
        }
    }

    Text {
        objectName: "padHint"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: root.finger === null
        //% "Hold and move your finger here"
        text: qsTrId("touch.padHint")
        font.pixelSize: Theme.subheadline
        color: Theme.muted
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Shape {
        objectName: "fingerMarker"
        visible: root.finger !== null
        x: root.finger ? root.finger.x - 60 : 0
        y: root.finger ? root.finger.y - 60 : 0
        width: 120
        height: 120

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 60
                centerY: 60
                centerRadius: 60
                focalX: 60
                focalY: 60
                focalRadius: 2
                GradientStop {
                    position: 0
                    color: Theme.accent2
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0)
                }
            }
            startX: 0
            startY: 60
            PathArc { x: 120; y: 60; radiusX: 60; radiusY: 60 }
            PathArc { x: 0; y: 60; radiusX: 60; radiusY: 60 }
        }
    }

    // Only the keyboard gives the pad the focus (a press does not), so the ring shows for it.
    FocusRing {
        radius: root.radius + 3
        shown: root.activeFocus
    }

    // Touches reach a MouseArea as the synthesized mouse, so mouse and touch drive it alike.
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => root.finger = AppModel.touches.padTouch(mouse.x, mouse.y, width, height, true)
        onPositionChanged: mouse => {
            if (pressed)
                root.finger = AppModel.touches.padTouch(mouse.x, mouse.y, width, height, false);
        }
        onReleased: root.release()
        onCanceled: root.release()
    }

    function release() {
        if (finger === null)
            return;
        finger = null;
        AppModel.touches.padRelease();
    }
}

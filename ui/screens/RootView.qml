// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Not bound: the Loader of Qt 6.4 creates its item in a child context, which a bound component refuses.
import QtQuick
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The frame of every screen: backdrop, onboarding or main screen, the toast, and the black screen over all.
Item {
    id: root

    // A right-to-left language mirrors the screen: anchors, rows and layouts run from the right.
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    readonly property QtObject screen: content.item
    readonly property TalkKey talkKey: talkKey

    Component.onCompleted: AppModel.start()

    TalkKey {
        id: talkKey

        model: AppModel
        window: root.Window.window
    }

    ButtonKeys {
        window: root.Window.window
    }

    Backdrop {
        anchors.fill: parent
    }

    // Says what happens without the user going there: the partner talks, a note arrives, the
    // link is lost. Draws nothing; its name changes are what assistive technology reads.
    Item {
        objectName: "announcement"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: announcer.text

        Announcer {
            id: announcer

            model: AppModel
        }
    }

    Loader {
        id: content

        objectName: "screenSlot"
        anchors.fill: parent
        sourceComponent: AppModel.pairing.paired ? mainScreen : onboarding
    }

    Component {
        id: mainScreen

        MainView {}
    }

    Component {
        id: onboarding

        OnboardingView {}
    }

    // The partner's live touch reaches a person whose touch sheet is closed too: a glow along
    // the window's edge, as strong as the partner's finger.
    Rectangle {
        objectName: "touchGlow"
        anchors.fill: parent
        color: "transparent"
        border.width: 6
        border.color: Theme.accent
        radius: 4
        opacity: Math.min(1, AppModel.touches.incoming * 1.5)
        visible: opacity > 0.01
        Behavior on opacity {
            NumberAnimation {
                duration: 120
            }
        }
    }

    Toast {
        objectName: "toast"
        anchors.fill: parent
        message: AppModel.toast
    }

    Loader {
        objectName: "blackScreenSlot"
        anchors.fill: parent
        active: AppModel.blackScreen
        sourceComponent: blackScreen
    }

    Component {
        id: blackScreen

        BlackScreenView {}
    }
}

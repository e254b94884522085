// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Not bound: the Loader of Qt 6.4 creates its item in a child context, which a bound component refuses.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The three onboarding steps: a name, then a new code to share or the partner's code to join.
ScrollView {
    id: root

    readonly property OnboardingFlow flow: OnboardingFlow {}

    // A code that arrived through a link fills the join field; with a name it goes straight to the join step.
    function applyPendingCode() {
        if (AppModel.pairing.pendingJoinCode === "")
            return;
        flow.joinCode = Present.displayCode(AppModel.pairing.pendingJoinCode);
        if (AppModel.settings.myName !== "")
            flow.step = OnboardingFlow.Step.Join;
    }

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AsNeeded
    Component.onCompleted: applyPendingCode()

    Connections {
        target: AppModel.pairing

        function onPendingJoinCodeChanged() {
            root.applyPendingCode();
        }
    }

    ColumnLayout {
        width: root.availableWidth
        spacing: 8

        LogoView {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 48
            size: 84
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Amarel"
            font.pixelSize: 36
            font.bold: true
            color: Theme.text
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            //% "A private voice link for the two of you"
            text: qsTrId("onb.tagline")
            font.pixelSize: Theme.subheadline
            color: Theme.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Loader {
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 32
            sourceComponent: [nameStep, shareStep, joinStep][root.flow.step]
        }
    }

    // Qt 6.4's qmllint does not see the file's ids inside a component that is not bound (and a
    // bound one does not load in a Loader there); they resolve at run time.
    // qmllint disable unqualified
    Component {
        id: nameStep

        OnboardingNameStep {
            flow: root.flow
        }
    }
    Component {
        id: shareStep

        OnboardingShareStep {
            flow: root.flow
        }
    }
    Component {
        id: joinStep

        OnboardingJoinStep {
            flow: root.flow
        }
    }
    // qmllint enable unqualified
}

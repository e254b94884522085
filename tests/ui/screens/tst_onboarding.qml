// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Present
import Amarel.Screens

// The three onboarding steps on the real model.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: onboardingComponent

        OnboardingView {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Onboarding"
        when: windowShown

        // Pairing clears a pending code; unpairing then leaves a fresh, unpaired model.
        function cleanup() {
            if (AppModel.pairing.pendingJoinCode !== "" || AppModel.pairing.paired) {
                if (!AppModel.pairing.paired)
                    AppModel.pairing.pair("ABCDEFGH", "a");
                AppModel.pairing.unpair();
            }
            AppModel.settings.myName = "";
            AppModel.showToast("");
        }

        function make() {
            const view = createTemporaryObject(onboardingComponent, top);
            verify(view);
            return view;
        }

        function click(view, name) {
            const button = findChild(view, name);
            verify(button, name);
            verify(button.visible, name + " shown");
            mouseClick(button);
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c);
        }

        function goToJoin(view) {
            AppModel.settings.myName = "Ada";
            click(view, "haveCodeButton");
            compare(view.flow.step, OnboardingFlow.Step.Join);
            const field = findChild(view, "joinField");
            field.forceActiveFocus();
            return field;
        }

        function test_blankNameFocusesTheField_data() {
            return [
                { tag: "create, empty", button: "createButton", name: "" },
                { tag: "create, spaces", button: "createButton", name: "   " },
                { tag: "have a code, empty", button: "haveCodeButton", name: "" },
                { tag: "have a code, spaces", button: "haveCodeButton", name: " \t " },
            ];
        }
        function test_blankNameFocusesTheField(row) {
            const view = make();
            AppModel.settings.myName = row.name;
            const field = findChild(view, "nameField");
            verify(!field.activeFocus);
            click(view, row.button);
            compare(view.flow.step, OnboardingFlow.Step.Name);
            verify(field.activeFocus);
        }

        function test_validNameAdvances_data() {
            return [
                { tag: "create", button: "createButton", step: OnboardingFlow.Step.Share },
                { tag: "have a code", button: "haveCodeButton", step: OnboardingFlow.Step.Join },
            ];
        }
        function test_validNameAdvances(row) {
            const view = make();
            AppModel.settings.myName = "  Ada";
            click(view, row.button);
            compare(view.flow.step, row.step);
            compare(AppModel.settings.myName, "  Ada");
        }

        function test_typingTheNameWritesTheModel() {
            const view = make();
            findChild(view, "nameField").forceActiveFocus();
            typeText("Bo");
            compare(AppModel.settings.myName, "Bo");
        }

        function test_shareStep() {
            const view = make();
            AppModel.settings.myName = "Ada";
            click(view, "createButton");
            const code = view.flow.newCode;
            compare(code.length, 8);
            compare(findChild(view, "codeText").text, code.slice(0, 4) + "-" + code.slice(4));
            click(view, "shareButton");
            verify(rig.clipboardText().endsWith("amarel://join?code=" + code), rig.clipboardText());
            verify(AppModel.toast !== "");
            // Back keeps the code until the next create.
            click(view, "backButton");
            compare(view.flow.step, OnboardingFlow.Step.Name);
            compare(view.flow.newCode, code);
            click(view, "createButton");
            click(view, "continueButton");
            verify(AppModel.pairing.paired);
            compare(AppModel.pairing.code, view.flow.newCode);
            compare(AppModel.pairing.role, "a");
        }

        function test_joinFieldFormatting() {
            const view = make();
            const field = goToJoin(view);
            typeText("abcd");
            compare(field.text, "ABCD");
            typeText("e");
            compare(field.text, "ABCD-E");
            typeText("fgh");
            compare(field.text, "ABCD-EFGH");
            typeText("j");
            compare(field.text, "ABCD-EFGH", "a ninth character is dropped");
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Backspace);
            compare(field.text, "ABCD", "four characters without hyphen");
            compare(view.flow.joinCode, "ABCD");
        }

        function test_joinStepFocusesTheField() {
            const view = make();
            AppModel.settings.myName = "Ada";
            click(view, "haveCodeButton");
            verify(findChild(view, "joinField").activeFocus);
        }

        // The app's own invitation pasted into the field gives its code, not its first words;
        // text without a code is refused with a line under the field; Enter joins.
        function test_pastedInvitation() {
            const view = make();
            const field = goToJoin(view);
            Present.copyToClipboard(Present.shareMessage("JD3XJMUD"));
            keySequence(StandardKey.Paste);
            compare(field.text, "JD3X-JMUD");
            verify(!findChild(view, "joinRefused").visible);
            Present.copyToClipboard("Join me tonight");
            keySequence(StandardKey.SelectAll);
            keySequence(StandardKey.Paste);
            compare(field.text, "JD3X-JMUD", "the field keeps what it had");
            verify(findChild(view, "joinRefused").visible);
            keyClick(Qt.Key_Return);
            verify(AppModel.pairing.paired);
            compare(AppModel.pairing.code, "JD3XJMUD");
            compare(AppModel.pairing.role, "b");
        }

        function test_joinButtonNeedsEightCharacters() {
            const view = make();
            const field = goToJoin(view);
            const join = findChild(view, "joinButton");
            typeText("k7qm2xp");
            verify(!join.enabled);
            mouseClick(join);
            verify(!AppModel.pairing.paired);
            typeText("a");
            verify(join.enabled);
            mouseClick(join);
            verify(AppModel.pairing.paired);
            compare(AppModel.pairing.code, "K7QM2XPA");
            compare(AppModel.pairing.role, "b");
        }

        function test_pendingCodeWithoutName() {
            const view = make();
            AppModel.pairing.handle("amarel://join?code=abcd-efgh");
            compare(view.flow.step, OnboardingFlow.Step.Name);
            compare(view.flow.joinCode, "ABCD-EFGH");
            verify(!findChild(view, "createButton").visible);
            verify(findChild(view, "haveCodeButton").filled);
            AppModel.settings.myName = "Bo";
            click(view, "haveCodeButton");
            compare(view.flow.step, OnboardingFlow.Step.Join);
            compare(findChild(view, "joinField").text, "ABCD-EFGH");
        }

        function test_pendingCodeWithName() {
            AppModel.settings.myName = "Bo";
            AppModel.pairing.handle("amarel://join?code=wxyz2345");
            const view = make();
            compare(view.flow.step, OnboardingFlow.Step.Join);
            compare(findChild(view, "joinField").text, "WXYZ-2345");
            // A new link while the join step is shown replaces the field.
            AppModel.pairing.handle("amarel://join?code=abcdefgh");
            compare(findChild(view, "joinField").text, "ABCD-EFGH");
            verify(findChild(view, "joinButton").enabled);
        }

        // Tab walks from the name field to the next control, which shows its focus ring.
        function test_tabShowsTheFocusRing() {
            const view = make();
            findChild(view, "nameField").forceActiveFocus();
            const toggle = findChild(view, "serverToggle");
            verify(!toggle.background.children[0].visible);
            keyClick(Qt.Key_Tab);
            verify(toggle.activeFocus);
            verify(toggle.background.children[0].visible);
            keyClick(Qt.Key_Tab);
            verify(findChild(view, "createButton").activeFocus);
            verify(!toggle.background.children[0].visible);
        }

        function test_serverSectionEditsTheModel() {
            const view = make();
            const field = findChild(view, "serverField");
            verify(!field.visible);
            click(view, "serverToggle");
            compare(view.flow.step, OnboardingFlow.Step.Name);
            verify(field.visible);
            field.forceActiveFocus();
            field.selectAll();
            typeText("relay.example.org");
            compare(AppModel.settings.serverURL, "relay.example.org");
            AppModel.settings.serverURL = rig.localRelay();
        }
    }
}

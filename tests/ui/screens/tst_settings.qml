// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Present
import Amarel.Screens

// The settings sheet writes the model at once; unpairing asks first.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: settingsComponent

        SettingsView {
            anchors.fill: parent
        }
    }
    Component {
        id: rootComponent

        RootView {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Settings"
        when: windowShown

        function init() {
            AppModel.settings.myName = "Ada";
            AppModel.pairing.pair("ABCDEFGH", "a");
        }
        function cleanup() {
            if (AppModel.pairing.paired)
                AppModel.pairing.unpair();
            AppModel.settings.bitRate = 24000;
            AppModel.settings.rawWithHeadphones = false;
            AppModel.settings.backgroundListening = true;
            HeadsetTalk.enabled = false;
            StartAtLogin.enabled = false;
            AppModel.settings.serverURL = rig.localRelay();
        }

        function make() {
            const view = createTemporaryObject(settingsComponent, top);
            verify(view);
            waitForRendering(view);
            return view;
        }

        // Scrolls the form so that `item` lies in the window, then clicks it.
        function clickInForm(view, name) {
            const item = findChild(view, name);
            verify(item, name);
            const flick = findChild(view, "settingsScroll").contentItem;
            const y = item.mapToItem(flick.contentItem, 0, 0).y;
            flick.contentY = Math.max(0, Math.min(y - 100, flick.contentHeight - flick.height));
            waitForRendering(view);
            mouseClick(item);
            return item;
        }

        function test_switchesWriteTheModel_data() {
            return [
                { tag: "raw", control: "rawSwitch", property: "rawWithHeadphones" },
                { tag: "background", control: "backgroundSwitch", property: "backgroundListening" },
            ];
        }
        function test_switchesWriteTheModel(row) {
            const view = make();
            const before = AppModel.settings[row.property];
            const control = clickInForm(view, row.control);
            compare(AppModel.settings[row.property], !before);
            compare(control.checked, !before);
            mouseClick(control);
            compare(AppModel.settings[row.property], before);
        }

        function test_startAtLoginWritesTheEntry() {
            const view = make();
            StartAtLogin.enabled = false;
            const control = clickInForm(view, "startAtLoginSwitch");
            verify(rig.autostartPresent());
            compare(control.checked, true);
            mouseClick(control);
            verify(!rig.autostartPresent());
            compare(control.checked, false);
        }

        function test_headsetButtonTalksWhileOn() {
            const view = make();
            verify(!rig.mediaPlayerRegistered());
            const control = clickInForm(view, "headsetSwitch");
            verify(rig.mediaPlayerRegistered());
            // The partner is away here: the press reaches the talk button, which says so.
            compare(AppModel.toast, "");
            rig.pressHeadsetButton();
            compare(AppModel.toast, "Not connected");
            mouseClick(control);
            verify(!rig.mediaPlayerRegistered());
            compare(control.checked, false);
        }

        function test_qualityWritesTheBitRate_data() {
            return [{ tag: "eco", rate: 16000 }, { tag: "normal", rate: 24000 }, { tag: "high", rate: 32000 }];
        }
        function test_qualityWritesTheBitRate(row) {
            const view = make();
            AppModel.settings.bitRate = row.rate === 32000 ? 16000 : 32000;
            const segment = clickInForm(view, "quality" + row.rate);
            compare(AppModel.settings.bitRate, row.rate);
            verify(segment.selected);
        }

        function test_fieldsWriteTheModel_data() {
            return [
                { tag: "name", field: "nameField", property: "myName", typed: "Bo" },
                { tag: "server", field: "serverField", property: "serverURL", typed: "relay.test.org" },
            ];
        }
        function test_fieldsWriteTheModel(row) {
            const view = make();
            const field = findChild(view, row.field);
            field.selectAll();
            field.forceActiveFocus();
            field.selectAll();
            for (const c of row.typed)
                keyClick(c);
            compare(AppModel.settings[row.property], row.typed);
        }

        function test_rowsShowThePairing() {
            AppModel.pairing.unpair();
            AppModel.pairing.pair("WXYZ2345", "b");
            const view = make();
            compare(findChild(view, "codeRow").value, "WXYZ-2345");
            compare(findChild(view, "roleRow").value, "B");
        }

        function test_micModePanelAsksTheSystem() {
            const view = make();
            clickInForm(view, "micPickerButton");
            const panel = findChild(view, "micModePanel");
            tryCompare(panel, "opened", true);
            mouseClick(findChild(panel.contentItem, "micChoice" + MicMode.VoiceIsolation));
            compare(rig.chosenSystemMicModes().slice(-1)[0], "voiceIsolation");
            tryCompare(panel, "visible", false);
        }

        function hello(key) {
            rig.receive(JSON.stringify({ t: "hello", name: "Bo", e2e: { v: 1, pk: Qt.btoa(key.repeat(32)) } }));
        }
        function digits(text) {
            return text.replace(/\s+/g, "");
        }

        // A changed key shows the number it gives, and is taken only through the dialog that
        // names that number.
        function test_trustingAChangedKeyAsksWithItsNumber() {
            const view = make();
            hello("p");
            const pinned = AppModel.encryption.safetyNumber;
            verify(pinned !== "");
            hello("q");
            verify(AppModel.encryption.partnerKeyChanged);
            const changed = AppModel.encryption.newSafetyNumber;
            verify(changed !== "" && changed !== pinned);
            const shown = findChild(view, "safetyNumber");
            verify(digits(shown.Accessible.name).endsWith(digits(changed)), shown.Accessible.name);
            const dialog = view.trustKeyDialog;
            clickInForm(view, "trustKeyButton");
            tryCompare(dialog, "opened", true);
            verify(AppModel.encryption.partnerKeyChanged, "the button alone does nothing");
            compare(digits(findChild(dialog.contentItem, "trustNumber").text), digits(changed));
            mouseClick(findChild(dialog.contentItem, "cancelTrust"));
            tryCompare(dialog, "visible", false);
            verify(AppModel.encryption.partnerKeyChanged);
            // The partner offers its pinned key again: the question goes away with the key.
            clickInForm(view, "trustKeyButton");
            tryCompare(dialog, "opened", true);
            hello("p");
            verify(!AppModel.encryption.partnerKeyChanged);
            tryCompare(dialog, "visible", false);
            verify(digits(shown.Accessible.name).endsWith(digits(pinned)), shown.Accessible.name);
            hello("q");
            clickInForm(view, "trustKeyButton");
            tryCompare(dialog, "opened", true);
            mouseClick(findChild(dialog.contentItem, "confirmTrust"));
            verify(!AppModel.encryption.partnerKeyChanged);
            compare(AppModel.encryption.safetyNumber, changed);
        }

        function test_unpairAsksFirst() {
            const root = createTemporaryObject(rootComponent, top);
            tryVerify(() => root.screen && root.screen.settingsSheet !== undefined);
            const sheet = root.screen.settingsSheet;
            sheet.open();
            tryCompare(sheet, "opened", true);
            const settings = findChild(sheet.contentItem, "settingsView");
            const dialog = settings.unpairDialog;
            clickInForm(settings, "unpairButton");
            tryCompare(dialog, "opened", true);
            verify(AppModel.pairing.paired, "the button alone does nothing");
            mouseClick(findChild(dialog.contentItem, "cancelUnpair"));
            tryCompare(dialog, "visible", false);
            verify(AppModel.pairing.paired);
            verify(sheet.visible);
            clickInForm(settings, "unpairButton");
            tryCompare(dialog, "opened", true);
            mouseClick(findChild(dialog.contentItem, "confirmUnpair"));
            verify(!AppModel.pairing.paired);
            tryVerify(() => root.screen && root.screen.flow !== undefined, 1000, "onboarding after unpairing");
        }
    }
}

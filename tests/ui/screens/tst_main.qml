// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens

// The main screen: mode picker, bottom bar badge and its sheets.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: mainComponent

        MainView {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Main"
        when: windowShown

        function init() {
            AppModel.settings.myName = "Ada";
            AppModel.pairing.pair("ABCDEFGH", "a");
        }
        function cleanup() {
            AppModel.talk.pttRelease();
            AppModel.talk.mode = AppMode.Walkie;
            AppModel.notes.unread = 0;
            AppModel.pairing.unpair();
        }

        function make() {
            const view = createTemporaryObject(mainComponent, top);
            verify(view);
            return view;
        }

        function test_modePickerSetsTheMode_data() {
            return [
                { tag: "together", segment: "togetherSegment", mode: AppMode.Together },
                { tag: "walkie", segment: "walkieSegment", mode: AppMode.Walkie },
            ];
        }
        function test_modePickerSetsTheMode(row) {
            const view = make();
            AppModel.talk.mode = row.mode === AppMode.Walkie ? AppMode.Together : AppMode.Walkie;
            mouseClick(findChild(view, row.segment));
            compare(AppModel.talk.mode, row.mode);
            verify(findChild(view, row.segment).selected);
        }

        // Choosing the selected segment runs the model's mode handling again: in together mode it
        // lets go of a held talk button.
        function test_selectedSegmentSetsTheModeAgain() {
            const view = make();
            AppModel.talk.mode = AppMode.Together;
            AppModel.talk.pttPress();
            verify(AppModel.talk.pttDown);
            mouseClick(findChild(view, "togetherSegment"));
            compare(AppModel.talk.mode, AppMode.Together);
            verify(!AppModel.talk.pttDown);
        }

        function test_talkSlotFollowsTheMode() {
            const view = make();
            const slot = findChild(view, "talkSlot");
            verify(findChild(slot.item, "talkButton"));
            AppModel.talk.mode = AppMode.Together;
            verify(findChild(slot.item, "openMicButton"));
        }

        function test_badgeShowsUnreadCount_data() {
            return [
                { tag: "none", count: 0, shown: false },
                { tag: "one", count: 1, shown: true },
                { tag: "twelve", count: 12, shown: true },
            ];
        }
        function test_badgeShowsUnreadCount(row) {
            const view = make();
            AppModel.notes.unread = row.count;
            const badge = findChild(view, "badge");
            compare(badge.visible, row.shown);
            if (row.shown)
                compare(findChild(view, "badgeCount").text, String(row.count));
        }

        function test_holdToTalk() {
            const view = make();
            const talk = findChild(findChild(view, "talkSlot").item, "talkButton");
            mousePress(talk);
            verify(AppModel.talk.pttDown);
            mouseRelease(talk);
            verify(!AppModel.talk.pttDown);
        }

        function test_sheetsOpenAndClose_data() {
            return [
                { tag: "notes", button: "notesButton", sheet: "notesSheet" },
                { tag: "touch", button: "touchButton", sheet: "touchSheet" },
                { tag: "settings", button: "settingsButton", sheet: "settingsSheet" },
            ];
        }
        function test_sheetsOpenAndClose(row) {
            const view = make();
            const sheet = view[row.sheet];
            mouseClick(findChild(view, row.button));
            tryCompare(sheet, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(sheet, "visible", false);
            // A tap above the sheet closes it as well.
            mouseClick(findChild(view, row.button));
            tryCompare(sheet, "opened", true);
            mouseClick(view, view.width / 2, 4);
            tryCompare(sheet, "visible", false);
        }

        function test_dragDownClosesTheSheet() {
            const view = make();
            const sheet = view.notesSheet;
            sheet.open();
            tryCompare(sheet, "opened", true);
            const y = sheet.y + 10;
            mouseDrag(view, view.width / 2, y, 0, 200);
            tryCompare(sheet, "visible", false);
        }

        function test_touchSheetHasTwoHeights() {
            const view = make();
            const sheet = view.touchSheet;
            sheet.open();
            tryCompare(sheet, "opened", true);
            const medium = sheet.height;
            verify(medium < view.height * 0.7);
            mouseDrag(view, view.width / 2, sheet.y + 10, 0, -150);
            tryVerify(() => sheet.height > view.height * 0.9);
            mouseDrag(view, view.width / 2, sheet.y + 10, 0, 150);
            tryCompare(sheet, "height", medium);
            verify(sheet.visible);
        }

        function test_ctrlCommaOpensSettings() {
            const view = make();
            keyClick(Qt.Key_Comma, Qt.ControlModifier);
            tryCompare(view.settingsSheet, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(view.settingsSheet, "visible", false);
        }

        function test_keyringLineWhileTheSecretIsSaved_data() {
            return [{ tag: "stored", stored: true }, { tag: "kept nowhere", stored: false }];
        }
        function test_keyringLineWhileTheSecretIsSaved(row) {
            AppModel.pairing.unpair();
            rig.holdSecretWrites(true);
            AppModel.pairing.pair("ABCDEFGH", "a");
            const view = make();
            const message = findChild(view, "keyringMessage");
            verify(message);
            tryCompare(message, "visible", true);
            verify(findChild(view, "keyringBusy").running);
            while (rig.heldSecretWrites() > 0)
                rig.answerSecretWrite(row.stored);
            rig.holdSecretWrites(false);
            tryCompare(message, "visible", false);
            compare(AppModel.problem !== "", !row.stored);
        }

        function test_notesSheetCountsAsVisible() {
            const view = make();
            view.notesSheet.open();
            tryCompare(AppModel.notes, "visible", true);
            view.notesSheet.close();
            tryCompare(AppModel.notes, "visible", false);
        }
    }
}

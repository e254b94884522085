// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens

// The frame: onboarding or main screen by pairing, the toast between the screens and the black screen.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: rootComponent

        RootView {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Root"
        when: windowShown

        function cleanup() {
            AppModel.blackScreen = false;
            AppModel.showToast("");
            if (AppModel.pairing.paired)
                AppModel.pairing.unpair();
        }

        function pair() {
            AppModel.settings.myName = "Ada";
            AppModel.pairing.pair("ABCDEFGH", "a");
            verify(AppModel.pairing.paired);
        }

        function test_screenFollowsPairing() {
            const root = createTemporaryObject(rootComponent, top);
            verify(root.screen.flow !== undefined, "onboarding first");
            pair();
            tryVerify(() => root.screen && root.screen.settingsSheet !== undefined, 1000, "main screen once paired");
            AppModel.pairing.unpair();
            tryVerify(() => root.screen && root.screen.flow !== undefined, 1000, "onboarding again");
        }

        // The pixel at the toast pill's centre shows the pill, or black while the black screen is on.
        function test_toastUnderTheBlackScreen() {
            const root = createTemporaryObject(rootComponent, top);
            const toast = findChild(root, "toast");
            AppModel.showToast("Bo is online");
            tryCompare(toast.pill, "opacity", 1, 1000);
            const centre = toast.pill.mapToItem(root, toast.pill.width / 2, 4);
            let image = grabImage(root);
            compare(image.pixel(centre.x, centre.y), Qt.color("#2F2540"));
            AppModel.blackScreen = true;
            image = grabImage(root);
            compare(image.pixel(centre.x, centre.y), Qt.color("black"));
            // A toast that arrives during the black screen stays under it as well.
            AppModel.showToast("Bo went offline");
            image = grabImage(root);
            compare(image.pixel(centre.x, centre.y), Qt.color("black"));
        }

        // The pill leaves the bottom bar's labels visible, and takes no touch.
        function test_toastLeavesTheBottomBar() {
            pair();
            const root = createTemporaryObject(rootComponent, top);
            tryVerify(() => root.screen && root.screen.notesSheet !== undefined);
            AppModel.showToast("A toast wide enough to lie over the notes button");
            const toast = findChild(root, "toast");
            tryCompare(toast.pill, "opacity", 1, 1000);
            const notes = findChild(root.screen, "notesButton");
            const point = notes.mapToItem(root, notes.width / 2, notes.height / 2);
            verify(!toast.pill.contains(toast.pill.mapFromItem(root, point.x, point.y)), "the button shows");
            verify(toast.pill.mapToItem(root, 0, toast.pill.height).y <= notes.mapToItem(root, 0, 0).y,
                   "the pill ends above the bar");
            verify(!toast.enabled);
            mouseClick(root, point.x, point.y);
            tryCompare(root.screen.notesSheet, "opened", true, 1000);
        }
    }
}

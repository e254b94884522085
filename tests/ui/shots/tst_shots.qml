// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens
import Amarel.Theme
import "Overflow.js" as Overflow

// Not a test: scripts/screenshots.sh runs it under a display to picture the window's states.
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
    Component {
        id: bareMain

        Item {
            anchors.fill: parent

            Backdrop {
                anchors.fill: parent
            }
            MainView {
                anchors.fill: parent
            }
        }
    }

    TestCase {
        name: "Shots"
        when: windowShown

        // Texts that do not fit, gathered over a test and reported after it.
        property var overflows: []

        function cleanup() {
            const found = overflows;
            overflows = [];
            verify(found.length === 0, "Texts that do not fit:\n" + found.join("\n"));
        }

        property Item root

        function shoot(name) {
            wait(400);
            const image = grabImage(top);
            image.save(rig.shotsDir() + "/" + name + ".png");
            for (const fault of Overflow.overflowing(top.parent, top))
                overflows.push(name + ": " + fault);
        }

        function click(item, name) {
            const target = findChild(item, name);
            verify(target, name);
            mouseClick(target);
        }

        function test_shots() {
            verify(rig.shotsDir() !== "");
            root = createTemporaryObject(rootComponent, top);
            shoot("onboarding-name");

            AppModel.settings.myName = "Ada";
            click(root.screen, "createButton");
            shoot("onboarding-share");

            click(root.screen, "backButton");
            AppModel.settings.myName = "";
            AppModel.pairing.handle("amarel://join?code=k7qm2xpa");
            shoot("onboarding-pending-code");
            AppModel.settings.myName = "Bo";
            click(root.screen, "haveCodeButton");
            shoot("onboarding-join");

            click(root.screen, "joinButton");
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            shoot("main-waiting");

            rig.sendFromRelay('{"t":"welcome","partnerOnline":true}');
            // Ada offers encryption: the header shows the lock, the settings the safety number.
            rig.sendFromRelay('{"t":"hello","name":"Ada","tz":"Europe/Paris","e2e":{"v":1,"pk":"AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA="}}');
            rig.sendFromRelay('{"t":"state","battery":80,"charging":false,"spk":false}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
            tryCompare(AppModel.pairing.partner, "battery", 80, 10000);
            shoot("main-connected");

            rig.sendFromRelay('{"t":"state","battery":35,"charging":false,"spk":true,"exp":' + (rig.now() + 10 * 3600) + '}');
            tryCompare(AppModel.pairing.partner, "battery", 35, 10000);
            shoot("main-banner-partner");

            rig.advance(2 * 3600 * 1000);
            shoot("main-banner-mine");

            AppModel.showToast("Ada sent you a heartbeat");
            wait(1000);
            shoot("main-toast");
            AppModel.showToast("");

            AppModel.talk.mode = AppMode.Together;
            shoot("main-together");
            AppModel.talk.mode = AppMode.Walkie;

            root.screen.settingsSheet.open();
            shoot("settings");
            const settings = findChild(root.screen.settingsSheet.contentItem, "settingsView");
            const flick = findChild(settings, "settingsScroll").contentItem;
            flick.contentY = flick.contentHeight - flick.height;
            shoot("settings-end");
            settings.unpairDialog.open();
            shoot("settings-unpair");
            settings.unpairDialog.close();
            root.screen.settingsSheet.close();

            root.screen.touchSheet.open();
            shoot("sheet-touch");
            root.screen.touchSheet.close();

            AppModel.pairing.unpair();
            root.destroy();
            wait(100);
            createTemporaryObject(bareMain, top);
            shoot("main-offline");
        }

        // The talk screens: walkie in each state, together, the black screen, a mode mismatch.
        function test_talkShots() {
            verify(rig.shotsDir() !== "");
            AppModel.settings.myName = "Bo";
            AppModel.pairing.pair("K7QM2XPA", "b");
            root = createTemporaryObject(rootComponent, top);
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            rig.sendFromRelay('{"t":"welcome","partnerOnline":true}');
            rig.sendFromRelay('{"t":"hello","name":"Ada","tz":"Europe/Paris"}');
            rig.sendFromRelay('{"t":"state","battery":80,"charging":false,"spk":true,"mode":"walkie","micMode":"voiceIsolation"}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
            rig.answerPermissions();
            rig.reportSystemMicMode(1);
            tryCompare(AppModel.microphone, "mismatch", false, 5000);
            AppModel.showToast("");
            shoot("walkie-idle");

            AppModel.talk.pttPress();
            tryCompare(AppModel.talk, "transmitting", true, 5000);
            shoot("walkie-talking");
            AppModel.talk.pttRelease();

            AppModel.talk.toggleLock();
            tryCompare(AppModel.talk, "transmitting", true, 5000);
            shoot("walkie-locked");
            AppModel.talk.toggleLock();

            rig.sendFromRelay('{"t":"state","mic":true,"mode":"walkie","spk":true,"micMode":"voiceIsolation"}');
            rig.reportLevels(0, 0.05);
            tryCompare(AppModel.pairing.partner, "talking", true, 5000);
            shoot("walkie-partner-talking");
            rig.sendFromRelay('{"t":"state","mic":false,"mode":"walkie","spk":true,"micMode":"voiceIsolation"}');
            rig.reportLevels(0, 0);

            rig.sendFromRelay('{"t":"presence","online":false}');
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            AppModel.talk.pttPress();
            tryCompare(AppModel.talk, "recordingNote", true, 5000);
            AppModel.showToast("");
            shoot("walkie-recording");
            AppModel.talk.pttRelease();
            rig.sendFromRelay('{"t":"presence","online":true}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);

            AppModel.talk.mode = AppMode.Together;
            AppModel.showToast("");
            shoot("together-closed");
            AppModel.talk.toggleOpenMic();
            rig.sendFromRelay('{"t":"state","open":true,"mode":"together","spk":true,"micMode":"voiceIsolation"}');
            rig.reportLevels(0.04, 0.02);
            tryCompare(AppModel.talk, "transmitting", true, 5000);
            shoot("together-open");

            AppModel.blackScreen = true;
            rig.reportLevels(0.04, 0.08);
            shoot("black-screen");
            AppModel.blackScreen = false;
            AppModel.talk.toggleOpenMic();
            AppModel.talk.mode = AppMode.Walkie;
            rig.reportLevels(0, 0);

            AppModel.microphone.select(MicMode.VoiceIsolation);
            rig.reportSystemMicMode(0);
            tryCompare(AppModel.microphone, "mismatch", true, 5000);
            AppModel.showToast("");
            shoot("main-mic-mismatch");
            rig.reportSystemMicMode(1);
            AppModel.microphone.select(MicMode.WideSpectrum);
            tryCompare(AppModel.microphone, "mismatch", false, 5000);

            // What the partner said two minutes ago can be heard again.
            rig.hearLiveTalk(12);
            rig.advance(125000);
            // Two minutes without a word from the relay: it is found again, with the partner.
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            rig.sendFromRelay('{"t":"presence","online":true}');
            rig.sendFromRelay('{"t":"state","mic":false,"mode":"walkie","spk":true,"micMode":"wideSpectrum"}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
            tryCompare(AppModel.replay, "canReplay", true, 5000);
            AppModel.showToast("");
            shoot("walkie-replay");
            AppModel.pairing.unpair();
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens

// The together screen's meters, state lines and switch, and the black screen it opens.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: togetherComponent

        TogetherView {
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
        name: "Together"
        when: windowShown

        function init() {
            AppModel.settings.myName = "Ada";
            AppModel.pairing.pair("ABCDEFGH", "a");
            AppModel.talk.mode = AppMode.Together;
            AppModel.settings.smartSaving = true;
        }
        function cleanup() {
            AppModel.blackScreen = false;
            if (AppModel.talk.openMic)
                AppModel.talk.toggleOpenMic();
            rig.reportLevels(0, 0);
            rig.receive('{"t":"state","open":false,"mode":"walkie","spk":true}');
            AppModel.talk.mode = AppMode.Walkie;
            AppModel.pairing.unpair();
            tryCompare(AppModel.talk, "partnerLevel", 0);
            tryCompare(AppModel.talk, "myLevel", 0);
        }

        function connect() {
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            rig.sendFromRelay('{"t":"welcome","partnerOnline":true}');
            rig.sendFromRelay('{"t":"hello","name":"Bo","tz":"Europe/Paris"}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
        }
        function levels(mine, partner) {
            rig.reportLevels(mine, partner);
            tryVerify(() => Math.abs(AppModel.talk.myLevel - mine) < 1e-6 && Math.abs(AppModel.talk.partnerLevel - partner) < 1e-6);
        }
        function modeTitle(mode) {
            return mode === MicMode.WideSpectrum ? qsTrId("mic.wide")
                 : mode === MicMode.VoiceIsolation ? qsTrId("mic.voice") : qsTrId("mic.standard");
        }

        function test_ownMeterEmptyWhileNotTransmitting() {
            const view = createTemporaryObject(togetherComponent, top);
            AppModel.talk.toggleOpenMic();
            verify(AppModel.talk.openMic);
            verify(!AppModel.talk.transmitting);
            levels(0.5, 0);
            compare(findChild(view, "myMeter").fraction, 0);
        }

        function test_partnerMeter_data() {
            return [
                { tag: "0.04", level: 0.04, fraction: 0.52 },
                { tag: "0.148", level: 0.148, fraction: 1 },
                { tag: "0.6", level: 0.6, fraction: 1 },
                { tag: "silence", level: 0, fraction: 0 },
            ];
        }
        function test_partnerMeter(row) {
            const view = createTemporaryObject(togetherComponent, top);
            levels(0, row.level);
            const meter = findChild(view, "partnerMeter");
            verify(Math.abs(meter.fraction - row.fraction) < 1e-3, "fraction " + meter.fraction);
            const fill = findChild(meter, "meterFill");
            tryVerify(() => Math.abs(fill.width - fill.parent.width * row.fraction) < 0.5);
        }

        function test_ownLineWithTheVoiceGate_data() {
            return [
                { tag: "quiet", level: 0.005, prefix: "\u{1F50B} ", key: "together.me.silence" },
                { tag: "speaking", level: 0.01, prefix: "\u{1F399}\uFE0F ", key: "together.me.on" },
            ];
        }
        function test_ownLineWithTheVoiceGate(row) {
            const view = createTemporaryObject(togetherComponent, top);
            AppModel.microphone.select(MicMode.VoiceIsolation);
            connect();
            AppModel.talk.toggleOpenMic();
            verify(AppModel.talk.smartGate);
            levels(row.level, 0);
            const mode = AppModel.microphone.activeModeKnown ? AppModel.microphone.activeMode : AppModel.microphone.desiredMode;
            const text = row.key === "together.me.on" ? qsTrId(row.key).arg(modeTitle(mode)) : qsTrId(row.key);
            compare(findChild(view, "myStateLine").text, row.prefix + text);
            AppModel.microphone.select(MicMode.WideSpectrum);
        }

        function test_stateLines_data() {
            return [
                { tag: "waiting, open", connect: false, open: true, partnerOpen: false, me: "status.waiting", partner: "status.waiting" },
                { tag: "waiting, closed", connect: false, open: false, partnerOpen: false, me: "together.me.off", partner: "status.waiting" },
                { tag: "connected, partner open", connect: true, open: false, partnerOpen: true, me: "together.me.off", partner: "together.partner.on" },
                { tag: "connected, partner closed", connect: true, open: false, partnerOpen: false, me: "together.me.off", partner: "together.partner.off" },
            ];
        }
        function test_stateLines(row) {
            const view = createTemporaryObject(togetherComponent, top);
            if (row.connect)
                connect();
            if (row.open)
                AppModel.talk.toggleOpenMic();
            rig.receive('{"t":"state","open":' + row.partnerOpen + ',"mode":"together","spk":true}');
            const name = AppModel.pairing.partnerDisplayName;
            const named = key => qsTrId(key).includes("%1") ? qsTrId(key).arg(name) : qsTrId(key);
            tryCompare(findChild(view, "myStateLine"), "text", named(row.me));
            tryCompare(findChild(view, "partnerStateLine"), "text", named(row.partner));
        }

        // The system's mode, when known, decides over the chosen one.
        function test_switchFollowsTheEffectiveMode_data() {
            return [
                { tag: "wide chosen", desired: MicMode.WideSpectrum, system: 1, enabled: false, key: "together.smart.wideOff" },
                { tag: "wide applied", desired: MicMode.VoiceIsolation, system: 1, enabled: false, key: "together.smart.wideOff" },
                { tag: "voice applied over wide chosen", desired: MicMode.WideSpectrum, system: 2, enabled: true, key: "together.smart.desc" },
            ];
        }
        function test_switchFollowsTheEffectiveMode(row) {
            const view = createTemporaryObject(togetherComponent, top);
            AppModel.microphone.select(row.desired);
            rig.reportSystemMicMode(row.system);
            tryCompare(AppModel.microphone, "activeModeKnown", true);
            const smart = findChild(view, "smartSwitch");
            tryCompare(smart, "enabled", row.enabled);
            compare(smart.checked, row.enabled, "drawn as it applies, like its caption");
            verify(AppModel.settings.smartSaving, "the stored choice stays");
            compare(findChild(view, "smartDescription").text, qsTrId(row.key));
            rig.reportSystemMicMode(1);
            AppModel.microphone.select(MicMode.WideSpectrum);
        }

        function test_switchAndButtons() {
            const view = createTemporaryObject(togetherComponent, top);
            AppModel.microphone.select(MicMode.VoiceIsolation);
            rig.reportSystemMicMode(2);
            tryCompare(findChild(view, "smartSwitch"), "enabled", true);
            mouseClick(findChild(view, "smartSwitch"));
            verify(!AppModel.settings.smartSaving);
            const open = findChild(view, "openMicButton");
            mouseClick(open);
            verify(AppModel.talk.openMic);
            compare(open.text, qsTrId("together.close"));
            mouseClick(findChild(view, "blackScreenChip"));
            verify(AppModel.blackScreen);
            verify(!findChild(view, "blackScreenChip").on);
            AppModel.settings.smartSaving = true;
            rig.reportSystemMicMode(1);
            AppModel.microphone.select(MicMode.WideSpectrum);
        }

        function blackRoot() {
            const root = createTemporaryObject(rootComponent, top);
            AppModel.blackScreen = true;
            const slot = findChild(root, "blackScreenSlot");
            tryVerify(() => slot.item !== null);
            tryCompare(slot.item, "activeFocus", true);
            return slot.item;
        }

        function test_blackScreenLeftByDoubleTapNotBySingle() {
            const black = blackRoot();
            const touch = touchEvent(black);
            touch.press(0, black, 100, 100).commit();
            touch.release(0, black, 100, 100).commit();
            wait(500);
            verify(AppModel.blackScreen, "a single tap does nothing");
            touch.press(0, black, 100, 100).commit();
            touch.release(0, black, 100, 100).commit();
            touch.press(0, black, 102, 101).commit();
            touch.release(0, black, 102, 101).commit();
            tryCompare(AppModel, "blackScreen", false);
        }

        function test_blackScreenLeftByDoubleClick() {
            const black = blackRoot();
            mouseClick(black);
            verify(AppModel.blackScreen);
            mouseDoubleClickSequence(black);
            tryCompare(AppModel, "blackScreen", false);
        }

        function test_blackScreenLeftByEscape() {
            blackRoot();
            keyClick(Qt.Key_Escape);
            tryCompare(AppModel, "blackScreen", false);
        }

        function test_blackScreenHidesThePointerAndFillsTheWindow() {
            const black = blackRoot();
            compare(findChild(black, "blackScreenArea").cursorShape, Qt.BlankCursor);
            compare(top.Window.window.visibility, Window.FullScreen);
            AppModel.blackScreen = false;
            tryVerify(() => top.Window.window.visibility !== Window.FullScreen);
        }

        function test_dotFollowsThePartnerVoice_data() {
            return [
                { tag: "silence", level: 0, scale: 1 },
                { tag: "0.1", level: 0.1, scale: 4 },
                { tag: "loud", level: 0.9, scale: 7 },
            ];
        }
        function test_dotFollowsThePartnerVoice(row) {
            const black = blackRoot();
            levels(0, row.level);
            const dot = findChild(black, "voiceDot");
            tryVerify(() => Math.abs(dot.scale - row.scale) < 1e-3, 1000, "scale " + dot.scale);
            verify(dot.width * dot.scale <= 70);
        }
    }
}

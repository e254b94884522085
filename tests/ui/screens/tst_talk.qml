// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens

// The walkie screen: the talk button's press and release, Space, the partner ring and the hint.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: walkieComponent

        WalkieView {
            anchors.fill: parent
        }
    }
    Component {
        id: buttonComponent

        TalkButton {}
    }
    Component {
        id: rootComponent

        RootView {
            anchors.fill: parent
        }
    }

    SignalSpy {
        id: pttSpy

        target: AppModel.talk
        signalName: "pttDownChanged"
    }

    TestCase {
        name: "Talk"
        when: windowShown

        function init() {
            AppModel.settings.myName = "Ada";
            AppModel.pairing.pair("ABCDEFGH", "a");
            AppModel.talk.mode = AppMode.Walkie;
            pttSpy.clear();
        }
        function cleanup() {
            AppModel.talk.pttRelease();
            if (AppModel.talk.locked)
                AppModel.talk.toggleLock();
            rig.receive('{"t":"state","mic":false,"mode":"walkie","spk":true}');
            rig.reportLevels(0, 0);
            AppModel.pairing.unpair();
            tryCompare(AppModel.talk, "partnerLevel", 0);
        }

        function connect() {
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            rig.sendFromRelay('{"t":"welcome","partnerOnline":true}');
            rig.sendFromRelay('{"t":"hello","name":"Bo","tz":"Europe/Paris"}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
        }

        function talkButton(view) {
            const button = findChild(view, "talkButton");
            verify(button);
            return button;
        }

        // One finger goes down on the button, wanders off it and far across the screen, and a
        // second finger comes and goes: one press at the start and one release at the end.
        function test_touchThatMovesAwayPressesOnce() {
            const view = createTemporaryObject(walkieComponent, top);
            const button = talkButton(view);
            const centre = button.mapToItem(top, button.width / 2, button.height / 2);
            const touch = touchEvent(top);
            touch.press(0, top, centre.x, centre.y).commit();
            compare(pttSpy.count, 1);
            verify(AppModel.talk.pttDown);
            verify(button.pressed);
            touch.move(0, top, centre.x + 60, centre.y + 40).commit();
            touch.move(0, top, 5, top.height - 5).commit();
            touch.stationary(0).press(1, top, centre.x, centre.y).commit();
            touch.stationary(0).release(1, top, centre.x, centre.y).commit();
            compare(pttSpy.count, 1);
            verify(AppModel.talk.pttDown);
            touch.release(0, top, 5, top.height - 5).commit();
            compare(pttSpy.count, 2);
            verify(!AppModel.talk.pttDown);
            verify(!button.pressed);
        }

        function test_mouseDragOffTheButtonReleasesOnce() {
            const view = createTemporaryObject(walkieComponent, top);
            const button = talkButton(view);
            mousePress(button);
            mouseMove(top, 10, 10);
            compare(pttSpy.count, 1);
            mouseRelease(top, 10, 10);
            compare(pttSpy.count, 2);
            verify(!AppModel.talk.pttDown);
        }

        function test_spaceWithKeyRepeatsPressesOnce() {
            const root = createTemporaryObject(rootComponent, top);
            const window = top.Window.window;
            rig.sendSpace(window, true, false);
            verify(AppModel.talk.pttDown);
            verify(root.talkKey.held);
            // The repeats arrive as releases and presses marked as repeats.
            for (let i = 0; i < 5; ++i) {
                rig.sendSpace(window, false, true);
                rig.sendSpace(window, true, true);
            }
            compare(pttSpy.count, 1);
            verify(AppModel.talk.pttDown);
            rig.sendSpace(window, false, false);
            compare(pttSpy.count, 2);
            verify(!AppModel.talk.pttDown);
        }

        // A button that holds the keyboard focus is not pressed by Space: Space talks.
        function test_spaceTalksWhateverButtonHasTheFocus() {
            const root = createTemporaryObject(rootComponent, top);
            const window = top.Window.window;
            const notes = findChild(root, "notesButton");
            notes.forceActiveFocus(Qt.TabFocusReason);
            verify(notes.visualFocus);
            rig.sendSpace(window, true, false);
            verify(AppModel.talk.pttDown);
            rig.sendSpace(window, false, false);
            verify(!AppModel.talk.pttDown);
            compare(pttSpy.count, 2);
            verify(!findChild(root, "notesSheet").visible, "the focused button stays untouched");
        }

        function test_losingFocusWhileSpaceIsHeldReleases() {
            const root = createTemporaryObject(rootComponent, top);
            const window = top.Window.window;
            rig.sendSpace(window, true, false);
            verify(AppModel.talk.pttDown);
            rig.loseFocus(window);
            verify(!AppModel.talk.pttDown);
            verify(!root.talkKey.held);
            // The key's late release does nothing more.
            rig.sendSpace(window, false, false);
            compare(pttSpy.count, 2);
        }

        function test_spaceDoesNotTalkInTogetherMode() {
            createTemporaryObject(rootComponent, top);
            AppModel.talk.mode = AppMode.Together;
            rig.sendSpace(top.Window.window, true, false);
            rig.sendSpace(top.Window.window, false, false);
            compare(pttSpy.count, 0);
        }

        function test_partnerRing_data() {
            return [
                { tag: "walkie partner, quiet voice", talking: true, mode: "walkie", level: 0.1, opacity: 1, scale: 1.25 },
                { tag: "walkie partner, loud voice", talking: true, mode: "walkie", level: 0.9, opacity: 1, scale: 1.25 },
                { tag: "walkie partner, whisper", talking: true, mode: "walkie", level: 0.025, opacity: 1, scale: 1.1 },
                { tag: "together partner", talking: true, mode: "together", level: 0.5, opacity: 0, scale: 1.25 },
                { tag: "silent partner", talking: false, mode: "walkie", level: 0, opacity: 0, scale: 1 },
            ];
        }
        function test_partnerRing(row) {
            const view = createTemporaryObject(walkieComponent, top);
            connect();
            rig.receive('{"t":"state","mic":' + row.talking + ',"mode":"' + row.mode + '","spk":true}');
            rig.reportLevels(0, row.level);
            tryVerify(() => Math.abs(AppModel.talk.partnerLevel - row.level) < 1e-6);
            const ring = findChild(view, "partnerRing");
            tryVerify(() => Math.abs(ring.scale - row.scale) < 1e-6, 1000, "scale " + ring.scale);
            tryCompare(ring, "opacity", row.opacity);
        }

        function test_hint_data() {
            return [
                { tag: "offline, partner's speaker on", connect: false, state: '{"t":"state","spk":true}', key: "walkie.willQueue", arg: true, bold: false },
                { tag: "speaker on", connect: true, state: '{"t":"state","spk":true}', key: "walkie.backgroundHint", arg: false, bold: false },
                { tag: "speaker off", connect: true, state: '{"t":"state","spk":false}', key: "walkie.partnerMuted", arg: true, bold: false },
                { tag: "partner talks", connect: true, state: '{"t":"state","mic":true,"mode":"walkie","spk":false}', key: "walkie.partnerTalking", arg: true, bold: true },
                { tag: "partner talks together", connect: true, state: '{"t":"state","mic":true,"mode":"together","spk":true}', key: "walkie.backgroundHint", arg: false, bold: false },
            ];
        }
        function test_hint(row) {
            const view = createTemporaryObject(walkieComponent, top);
            if (row.connect)
                connect();
            rig.receive(row.state);
            const hint = findChild(view, "walkieHint");
            const expected = row.arg ? qsTrId(row.key).arg(AppModel.pairing.partnerDisplayName) : qsTrId(row.key);
            verify(expected !== row.key, "translated");
            tryCompare(hint, "text", expected);
            compare(hint.font.weight === Font.DemiBold, row.bold);
            verify(hint.height >= 36);
        }

        function test_recordingHint() {
            const view = createTemporaryObject(walkieComponent, top);
            AppModel.talk.pttPress();
            verify(AppModel.talk.recordingNote);
            compare(findChild(view, "walkieHint").text, qsTrId("walkie.willQueue").arg(AppModel.pairing.partnerDisplayName));
            compare(findChild(view, "talkLabel").text, qsTrId("walkie.recording"));
        }

        function test_buttonLook_data() {
            return [
                { tag: "idle", recording: false, locked: false, live: false, key: "walkie.hold", stop: "#FF86A8", icon: "mic.fill" },
                { tag: "live", recording: false, locked: false, live: true, key: "walkie.talking", stop: "#FFB3C8", icon: "mic.fill" },
                { tag: "locked and live", recording: false, locked: true, live: true, key: "walkie.lockedTap", stop: "#FFB3C8", icon: "lock.open.fill" },
                { tag: "locked", recording: false, locked: true, live: false, key: "walkie.lockedTap", stop: "#FF86A8", icon: "lock.open.fill" },
                { tag: "recording beats locked and live", recording: true, locked: true, live: true, key: "walkie.recording", stop: "#FFD27A", icon: "lock.open.fill" },
                { tag: "recording", recording: true, locked: false, live: false, key: "walkie.recording", stop: "#FFD27A", icon: "mic.fill" },
            ];
        }
        function test_buttonLook(row) {
            const button = createTemporaryObject(buttonComponent, top, { recording: row.recording, locked: row.locked, live: row.live });
            compare(button.label, qsTrId(row.key));
            compare(Qt.color(button.stops[0]), Qt.color(row.stop));
            compare(findChild(button, "pulseRing").visible, row.live);
            compare(button.Accessible.name, qsTrId("walkie.hold"));
        }

        function test_pulseRingOnlyWhileLive() {
            const view = createTemporaryObject(walkieComponent, top);
            connect();
            const ring = findChild(view, "pulseRing");
            verify(!ring.visible);
            AppModel.talk.toggleLock();
            tryCompare(AppModel.talk, "transmitting", true, 5000);
            verify(ring.visible);
            tryVerify(() => ring.scale > 1.05);
            AppModel.talk.toggleLock();
            tryCompare(AppModel.talk, "transmitting", false);
            verify(!ring.visible);
        }

        function test_chips() {
            const view = createTemporaryObject(walkieComponent, top);
            const speaker = findChild(view, "speakerChip");
            const heart = findChild(view, "heartChip");
            AppModel.settings.speakerOn = true;
            mouseClick(speaker);
            verify(!AppModel.settings.speakerOn);
            compare(speaker.symbol, "speaker.slash.fill");
            mouseClick(speaker);
            verify(AppModel.settings.speakerOn);
            verify(!heart.on);
            mouseClick(heart);
            verify(!heart.on);
        }

        // Offered once the partner's talk is over, with its length and age; a tap plays it
        // and a second stops it; kept once as a note; gone with the pairing.
        function test_replayOffer() {
            const view = createTemporaryObject(walkieComponent, top);
            connect();
            rig.answerPermissions();
            AppModel.settings.speakerOn = true;
            const offer = findChild(view, "replayOffer");
            const replay = findChild(view, "replayChip");
            const keep = findChild(view, "keepChip");
            const detail = findChild(view, "replayDetail");
            verify(!offer.visible);
            rig.hearLiveTalk(2.4);
            verify(!offer.visible);
            rig.advance(1500);
            tryVerify(() => offer.visible);
            compare(detail.text, "2 s \u00B7 just now");
            compare(replay.text, "Replay");
            mouseClick(replay);
            verify(AppModel.replay.replaying);
            compare(replay.text, "Stop");
            compare(replay.symbol, "stop.fill");
            mouseClick(replay);
            verify(!AppModel.replay.replaying);

            const notes = AppModel.notes.list.rowCount();
            verify(keep.enabled);
            mouseClick(keep);
            compare(AppModel.notes.list.rowCount(), notes + 1);
            verify(!keep.enabled);
            mouseClick(keep);
            compare(AppModel.notes.list.rowCount(), notes + 1);

            rig.advance(120000);
            tryCompare(detail, "text", "2 s \u00B7 2 min ago");
            AppModel.pairing.unpair();
            verify(!offer.visible);
        }
    }
}

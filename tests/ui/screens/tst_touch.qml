// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens

// The touch sheet: presets send nudges; the pad's points are clamped, felt at 0.6 and sent,
// the first forced, the moves thinned by the model, the release forced at 0/0.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: padComponent

        TouchPad {
            x: 90
            y: 200
            width: 200
            height: 150
        }
    }
    Component {
        id: viewComponent

        TouchView {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Touch"
        when: windowShown

        property int sentBefore: 0

        function init() {
            AppModel.settings.myName = "Ada";
            AppModel.pairing.pair("ABCDEFGH", "a");
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            rig.sendFromRelay('{"t":"welcome","partnerOnline":true}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
            rig.advance(1000);
            sentBefore = rig.relayTexts().length;
        }
        function cleanup() {
            rig.receive('{"t":"touch","i":0}');
            AppModel.pairing.unpair();
        }

        // The touch messages sent since init, as [intensity, sharpness].
        function touchesSent() {
            return rig.relayTexts().slice(sentBefore).map(t => JSON.parse(t))
                .filter(m => m.t === "touch").map(m => [m.i, m.s]);
        }
        // Messages reach the relay asynchronously, in the order they were sent.
        function awaitTouches(expected) {
            tryVerify(() => JSON.stringify(touchesSent()) === JSON.stringify(expected), 5000,
                      JSON.stringify(touchesSent()));
        }
        function lastHaptic() {
            const calls = rig.hapticCalls();
            return calls[calls.length - 1];
        }
        function makePad() {
            const pad = createTemporaryObject(padComponent, top);
            verify(pad);
            return pad;
        }

        function test_firstPointIsForcedAndFeltWeaker() {
            const pad = makePad();
            rig.advance(10); // well inside the rate limit: only a forced touch goes out
            mousePress(pad, 0, 0);
            awaitTouches([[1, 0]]);
            verify(/\.send 0\.6 /.test(lastHaptic()), lastHaptic());
            compare(findChild(pad, "fingerMarker").visible, true);
            compare(findChild(pad, "padHint").visible, false);
            mouseRelease(pad, 0, 0);
        }

        function test_dragBeyondTheEdgeStaysOnIt_data() {
            return [
                { tag: "bottom-right", dx: 150, dy: 150, x: 200, y: 150, i: 0.2, s: 1 },
                { tag: "top-left", dx: -150, dy: -150, x: 0, y: 0, i: 1, s: 0 },
                { tag: "right edge", dx: 150, dy: 0, x: 200, y: 75, i: 0.6, s: 1 },
            ];
        }
        function test_dragBeyondTheEdgeStaysOnIt(row) {
            const pad = makePad();
            mousePress(pad, 100, 75);
            rig.advance(60);
            mouseMove(pad, 100 + row.dx, 75 + row.dy);
            compare(pad.finger.x, row.x);
            compare(pad.finger.y, row.y);
            const marker = findChild(pad, "fingerMarker");
            compare(marker.x + 60, row.x);
            awaitTouches([[0.6, 0.5], [row.i, row.s]]);
            mouseRelease(pad, 100 + row.dx, 75 + row.dy);
        }

        function test_movesAreThinnedAndTheReleaseIsForced() {
            const pad = makePad();
            mousePress(pad, 100, 75);
            for (let k = 1; k <= 3; ++k)
                mouseMove(pad, 100 + 10 * k, 75);
            rig.advance(60);
            mouseMove(pad, 150, 75);
            mouseRelease(pad, 150, 75);
            // The release goes out at once although it follows the last move within 50 ms.
            awaitTouches([[0.6, 0.5], [0.6, 0.75], [0, 0]]);
            verify(/\.stop$/.test(lastHaptic()), lastHaptic());
            compare(pad.finger, null);
            compare(findChild(pad, "padHint").visible, true);
        }

        function test_touchDrivesThePad() {
            const pad = makePad();
            touchEvent(pad).press(0, pad, 0, 0).commit();
            compare(pad.finger.x, 0);
            rig.advance(60);
            touchEvent(pad).move(0, pad, 200, 150).commit();
            touchEvent(pad).release(0, pad, 200, 150).commit();
            awaitTouches([[1, 0], [0.2, 1], [0, 0]]);
            compare(pad.finger, null);
        }

        function test_tinyPadDividesByOne() {
            const point = AppModel.touches.padTouch(5, 5, 0.5, 0.5, true);
            compare(point.x, 0.5);
            compare(point.y, 0.5);
            awaitTouches([[0.6, 0.5]]);
        }

        function test_glowFollowsIncomingTouch_data() {
            return [
                { tag: "half", i: 0.5, scale: 2.25, opacity: 1 },
                { tag: "faint", i: 0.01, scale: 1.025, opacity: 0 },
                { tag: "idle", i: 0, scale: 1, opacity: 0 },
            ];
        }
        function test_glowFollowsIncomingTouch(row) {
            const pad = makePad();
            const glow = findChild(pad, "incomingGlow");
            rig.receive('{"t":"touch","i":' + row.i + ',"s":0.5}');
            tryCompare(glow, "scale", row.scale);
            tryCompare(glow, "opacity", row.opacity);
            // While the user's own finger rests on the pad too.
            mousePress(pad, 10, 10);
            compare(glow.scale, row.scale);
            mouseRelease(pad, 10, 10);
        }

        function test_presetsSendOneNudgePerTap_data() {
            return [{ tag: "heartbeat" }, { tag: "hug" }, { tag: "kiss" }];
        }
        function test_presetsSendOneNudgePerTap(row) {
            const view = createTemporaryObject(viewComponent, top);
            const button = findChild(view, "preset_" + row.tag);
            verify(button);
            mouseClick(button);
            mouseClick(button);
            const kinds = () => rig.relayTexts().slice(sentBefore).map(t => JSON.parse(t))
                .filter(m => m.t === "nudge").map(m => m.kind);
            tryVerify(() => kinds().length === 2, 5000);
            compare(kinds(), [row.tag, row.tag]);
        }
    }
}

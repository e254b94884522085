// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Theme
import Amarel.Widget
import AmarelTest

Item {
    id: root

    width: 420
    height: 240

    Component {
        id: framed

        // The card as it sits on a dark screen, with room around it for screenshots.
        Rectangle {
            property alias model: view.model
            property alias view: view

            width: view.width + 32
            height: view.height + 32
            color: Theme.bg

            LockScreenView {
                id: view

                x: 16
                y: 16
                width: 380
            }
        }
    }

    TestCase {
        name: "Card"
        when: windowShown

        function make(name, fields) {
            const model = CardStates.make(name, fields);
            verify(model !== null, "record fields " + JSON.stringify(fields));
            return createTemporaryObject(framed, root, { model: model });
        }

        function shot(frame, name) {
            if (CardStates.screenshotDir === "")
                return;
            waitForRendering(frame);
            grabImage(frame).save(CardStates.screenshotDir + "/widget-card-" + name + ".png");
        }

        function test_states_data() {
            return [
                { tag: "offline", fields: { partnerOnline: false }, status: "Offline",
                  violet: false, battery: "80%", online: false, partnerMic: "Sam: Voice", speaker: "Mute" },
                { tag: "walkie", fields: {}, status: "Online", violet: false, battery: "80%",
                  online: true, partnerMic: "Sam: Voice", speaker: "Mute" },
                { tag: "together", fields: { together: true, speakerOn: false }, status: "Together",
                  violet: false, battery: "80%", online: true, partnerMic: "Sam: Voice", speaker: "Unmute" },
                { tag: "partner-talking", fields: { partnerTalking: true, meTalking: true },
                  status: "Talking to you", violet: true, battery: "80%", online: true,
                  partnerMic: "Sam: Voice", speaker: "Mute" },
                { tag: "me-talking", fields: { meTalking: true }, status: "You are talking",
                  violet: false, battery: "80%", online: true, partnerMic: "Sam: Voice", speaker: "Mute" },
                { tag: "no-battery", fields: { partnerBattery: -1 }, status: "Online", violet: false,
                  battery: "", online: true, partnerMic: "Sam: Voice", speaker: "Mute" },
                { tag: "empty-battery", fields: { partnerBattery: 0 }, status: "Online", violet: false,
                  battery: "0%", online: true, partnerMic: "Sam: Voice", speaker: "Mute" },
                { tag: "no-partner-mode", fields: { partnerMicMode: "" }, status: "Online",
                  violet: false, battery: "80%", online: true, partnerMic: "", speaker: "Mute" },
            ];
        }

        function test_states(data) {
            const frame = make("sam", data.fields);
            const view = frame.view;
            compare(findChild(view, "avatarLetter").text, "S");
            compare(findChild(view, "partnerName").text, "sam");
            const status = findChild(view, "statusLine");
            compare(status.text, data.status);
            verify(Qt.colorEqual(status.color, data.violet ? Theme.violet : Theme.muted));
            compare(findChild(view, "batteryText").visible, data.battery !== "");
            compare(findChild(view, "batterySymbol").visible, data.battery !== "");
            if (data.battery !== "") {
                compare(findChild(view, "batteryText").text, data.battery);
                verify(findChild(view, "batterySymbol").text !== "");
            }
            verify(Qt.colorEqual(findChild(view, "onlineDot").color, data.online ? Theme.ok : Theme.muted));
            compare(findChild(view, "myMic").title, "You: Wide");
            const partner = findChild(view, "partnerMic");
            compare(partner.visible, data.partnerMic !== "");
            if (data.partnerMic !== "")
                compare(partner.title, data.partnerMic.replace("Sam", "sam"));
            compare(findChild(view, "speakerButton").text, data.speaker);
            compare(findChild(view, "heartbeatButton").text, "Heartbeat");
            // The two buttons share the row equally.
            compare(findChild(view, "speakerButton").width, findChild(view, "heartbeatButton").width);
            shot(frame, data.tag);
        }

        function test_emptyNameHasNoLetter() {
            const frame = make("", {});
            compare(findChild(frame.view, "avatarLetter").text, "");
            compare(findChild(frame.view, "partnerName").text, "");
        }

        SignalSpy { id: heartbeat; signalName: "heartbeatRequested" }
        SignalSpy { id: speaker; signalName: "speakerToggleRequested" }
        SignalSpy { id: open; signalName: "openRequested" }

        function test_clicks() {
            const frame = make("Sam", {});
            for (const spy of [heartbeat, speaker, open]) {
                spy.clear();
                spy.target = frame.model;
            }
            mouseClick(findChild(frame.view, "heartbeatButton"));
            mouseClick(findChild(frame.view, "speakerButton"));
            mouseClick(findChild(frame.view, "speakerButton"));
            compare(heartbeat.count, 1);
            compare(speaker.count, 2);
            // The buttons never open the program; the rest of the card does.
            compare(open.count, 0);
            mouseClick(findChild(frame.view, "partnerName"));
            compare(open.count, 1);
            compare(heartbeat.count, 1);
        }

        function test_trayIconSheet() {
            if (CardStates.screenshotDir === "")
                skip("screenshots only when AMAREL_SCREENSHOT_DIR is set");
            verify(CardStates.saveTrayIcons(CardStates.screenshotDir + "/widget-tray-icons.png"));
        }
    }
}

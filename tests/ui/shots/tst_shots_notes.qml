// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens
import Amarel.Theme
import "Overflow.js" as Overflow

// Not a test: scripts/screenshots.sh runs it under a display to picture the touch and notes
// sheets.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: mainComponent

        Item {
            anchors.fill: parent

            property alias screen: main

            Backdrop {
                anchors.fill: parent
            }
            MainView {
                id: main

                anchors.fill: parent
            }
        }
    }

    TestCase {
        name: "NotesShots"
        when: windowShown

        // Texts that do not fit, gathered over a test and reported after it.
        property var overflows: []

        function cleanup() {
            const found = overflows;
            overflows = [];
            verify(found.length === 0, "Texts that do not fit:\n" + found.join("\n"));
        }

        function shoot(name) {
            wait(400);
            grabImage(top).save(rig.shotsDir() + "/" + name + ".png");
            for (const fault of Overflow.overflowing(top.parent, top))
                overflows.push(name + ": " + fault);
        }
        function ownNoteId(row) {
            const model = AppModel.notes.list;
            return model.data(model.index(row, 0), 257);
        }
        function partnerNote(fields) {
            rig.receive(JSON.stringify(Object.assign({ ts: rig.now() }, fields)));
            rig.advance(60 * 1000);
        }

        function test_notesAndTouch() {
            verify(rig.shotsDir() !== "");
            AppModel.settings.myName = "Bo";
            AppModel.pairing.pair("K7QM2XPA", "b");
            rig.answerPermissions();
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            rig.sendFromRelay('{"t":"welcome","partnerOnline":true}');
            rig.sendFromRelay('{"t":"hello","name":"Ada","tz":"Europe/Paris"}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
            const view = createTemporaryObject(mainComponent, top);

            const touch = view.screen.touchSheet;
            touch.open();
            tryCompare(touch, "opened", true);
            rig.receive('{"t":"touch","i":0.6,"s":0.5}');
            const pad = findChild(touch.contentItem, "touchPad");
            mousePress(pad, pad.width * 0.7, pad.height * 0.3);
            shoot("touch-pad");
            mouseRelease(pad, pad.width * 0.7, pad.height * 0.3);
            rig.receive('{"t":"touch","i":0}');
            touch.close();
            tryCompare(touch, "visible", false);

            AppModel.settings.speakerOn = false;
            partnerNote({ t: "note", id: "p1", text: "Landed! The train into town is packed \u{1F605}" });
            AppModel.notes.sendNote("Welcome back! Dinner at 8?");
            rig.advance(60 * 1000);
            partnerNote({ t: "voice", id: "p2", data: rig.toneNote(4.6), dur: 4.6 });
            AppModel.notes.sendNote("I'll pick you up at the station");
            rig.advance(60 * 1000);
            partnerNote({ t: "voice", id: "p3", data: rig.toneNote(12.2), dur: 12.2 });
            AppModel.notes.sendNote("Love you \u2764\uFE0F");
            rig.receive(JSON.stringify({ t: "ack", id: ownNoteId(1) }));
            rig.receive(JSON.stringify({ t: "stored", id: ownNoteId(3) }));

            view.screen.notesSheet.open();
            tryCompare(view.screen.notesSheet, "opened", true);
            AppModel.notes.toggleNote("p2");
            rig.pullSpeaker(48000 * 2);
            rig.advance(100);
            shoot("notes");
            AppModel.notes.stopNote();
            view.screen.notesSheet.close();
            AppModel.settings.speakerOn = true;
            AppModel.pairing.unpair();
        }
    }
}

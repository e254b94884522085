// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens

// The notes sheet: the list follows the notes and keeps the last in view, the draft is sent as
// typed from the button or the keyboard, the meta line follows the delivery state, and voice
// notes play from their bubble.
Item {
    id: top

    width: 390
    height: 600

    Component {
        id: notesComponent

        NotesView {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Notes"
        when: windowShown

        property int serial: 0

        function init() {
            AppModel.settings.myName = "Ada";
            AppModel.pairing.pair("ABCDEFGH", "a");
            AppModel.settings.speakerOn = false;
            rig.answerPermissions();
        }
        function cleanup() {
            AppModel.notes.stopNote();
            AppModel.notes.speed = 1;
            AppModel.settings.speakerOn = true;
            AppModel.showToast("");
            AppModel.pairing.unpair();
        }

        function make() {
            const view = createTemporaryObject(notesComponent, top);
            verify(view);
            waitForRendering(view);
            return view;
        }
        function receiveText(text) {
            const id = "text-" + (++serial);
            rig.receive(JSON.stringify({ t: "note", id: id, text: text, ts: rig.now() }));
            return id;
        }
        function receiveVoice(extra) {
            const id = "voice-" + (++serial);
            rig.receive(JSON.stringify(Object.assign({ t: "voice", id: id, ts: rig.now() }, extra)));
            return id;
        }
        function notes() {
            const list = [];
            const model = AppModel.notes.list;
            for (let row = 0; row < model.rowCount(); ++row)
                list.push(model.data(model.index(row, 0), 257 + 2)); // TextRole
            return list;
        }
        // The bubble of the note shows inside the list's viewport.
        function inView(view, id) {
            const list = findChild(view, "noteList");
            const bubble = findChild(list, "note_" + id);
            if (!bubble)
                return false;
            const y = bubble.mapToItem(list, 0, 0).y;
            return y >= 0 && y + bubble.height <= list.height + 1;
        }
        function field(view) {
            return findChild(view, "noteField");
        }
        function type(view, text) {
            field(view).forceActiveFocus();
            field(view).text = text;
        }

        function test_emptyThenTheFirstNoteScrollsIntoView() {
            const view = make();
            verify(findChild(view, "notesEmpty").visible);
            const id = receiveText("hello");
            tryVerify(() => inView(view, id));
            verify(!findChild(view, "notesEmpty").visible);
        }

        function test_lastNoteInViewOnOpenAndOnArrival() {
            for (let k = 0; k < 20; ++k)
                receiveText("note " + k + " with a few words so that it fills the row");
            const view = make();
            const last = "text-" + serial;
            tryVerify(() => inView(view, last));
            verify(!inView(view, "text-" + (serial - 19)));
            const id = receiveText("one more");
            tryVerify(() => inView(view, id));
        }

        function test_openingReadsTheUnread() {
            AppModel.notes.unread = 3;
            const view = make();
            compare(AppModel.notes.unread, 0);
            compare(AppModel.notes.visible, true);
            receiveText("while open");
            compare(AppModel.notes.unread, 0);
            view.destroy();
            tryCompare(AppModel.notes, "visible", false);
        }

        function test_blankDraftCannotBeSent_data() {
            return [{ tag: "empty", text: "" }, { tag: "spaces and lines", text: "  \n \t\n " }];
        }
        function test_blankDraftCannotBeSent(row) {
            const view = make();
            type(view, row.text);
            const button = findChild(view, "sendButton");
            verify(!button.enabled);
            mouseClick(button);
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_Return, Qt.ControlModifier);
            compare(AppModel.notes.list.rowCount(), 0);
        }

        function test_sendingTheDraft_data() {
            return [
                { tag: "button", key: -1, modifiers: Qt.NoModifier },
                { tag: "enter", key: Qt.Key_Return, modifiers: Qt.NoModifier },
                { tag: "keypad enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier },
                { tag: "ctrl+enter", key: Qt.Key_Return, modifiers: Qt.ControlModifier },
            ];
        }
        function test_sendingTheDraft(row) {
            const view = make();
            type(view, "  two\nlines  ");
            if (row.key < 0)
                mouseClick(findChild(view, "sendButton"));
            else
                keyClick(row.key, row.modifiers);
            // The model trims the ends it is given; the line break inside stays.
            compare(notes(), ["two\nlines"]);
            compare(field(view).text, "");
        }

        function test_shiftEnterAddsALine() {
            const view = make();
            type(view, "first");
            field(view).cursorPosition = 5;
            keyClick(Qt.Key_Return, Qt.ShiftModifier);
            keyClick(Qt.Key_S);
            compare(field(view).text, "first\ns");
            compare(AppModel.notes.list.rowCount(), 0);
        }

        function test_fieldGrowsToFourLinesThenScrolls() {
            const view = make();
            const scroll = findChild(view, "noteFieldScroll");
            type(view, "one");
            const oneLine = scroll.height;
            type(view, "one\ntwo\nthree\nfour");
            tryVerify(() => scroll.height > oneLine * 2, 2000, scroll.height + " vs " + oneLine);
            waitForRendering(view);
            const fourLines = scroll.height;
            type(view, "one\ntwo\nthree\nfour\nfive");
            field(view).cursorPosition = field(view).length;
            waitForRendering(view);
            compare(scroll.height, fourLines);
            tryVerify(() => scroll.contentY > 0);
        }

        function test_statusSuffixFollowsTheDelivery() {
            const view = make();
            type(view, "see you");
            keyClick(Qt.Key_Return);
            const model = AppModel.notes.list;
            const id = model.data(model.index(0, 0), 257);
            // The bubble comes with the list's next layout, which may not have run yet when the
            // key press returns: until then there is no meta line to read.
            const meta = () => {
                const bubble = findChild(view, "note_" + id);
                return bubble ? findChild(bubble, "meta").text : "";
            };
            tryVerify(() => meta().endsWith(" \u00B7 Sending"), 2000, meta());
            rig.receive(JSON.stringify({ t: "stored", id: id }));
            tryVerify(() => meta().endsWith(" \u00B7 Saved for later"), 2000, meta());
            rig.receive(JSON.stringify({ t: "ack", id: id }));
            tryVerify(() => meta().endsWith(" \u2713\u2713"), 2000, meta());
            // The partner's notes show the time only.
            const theirs = receiveText("hi");
            tryVerify(() => findChild(view, "note_" + theirs));
            verify(!/[\u00B7\u2713]/.test(findChild(findChild(view, "note_" + theirs), "meta").text));
        }

        // A note's text can be copied: a right click offers Copy, which takes the whole text
        // (as written: its emoji and spaces) when nothing is selected.
        function test_noteTextCopies() {
            const view = make();
            const id = receiveText("the door code is  4711 \u{1F511}");
            tryVerify(() => findChild(view, "note_" + id));
            const body = findChild(findChild(view, "note_" + id), "noteText");
            verify(body.readOnly && body.selectByMouse);
            mouseClick(body, body.width / 2, body.height / 2, Qt.RightButton);
            const copy = findChild(body, "copyNote");
            tryVerify(() => copy && copy.visible);
            mouseClick(copy);
            compare(rig.clipboardText(), "the door code is  4711 \u{1F511}");
        }

        function test_voiceLengthShown_data() {
            return [
                { tag: "2.4", dur: 2.4, shown: "2 s" },
                { tag: "2.5", dur: 2.5, shown: "3 s" },
                { tag: "absent", dur: undefined, shown: "0 s" },
            ];
        }
        function test_voiceLengthShown(row) {
            const view = make();
            const id = receiveVoice(row.dur === undefined ? { data: rig.toneNote(0.2) }
                                                          : { data: rig.toneNote(0.2), dur: row.dur });
            tryVerify(() => findChild(view, "note_" + id));
            compare(findChild(findChild(view, "note_" + id), "voiceButton").text, row.shown);
        }

        function test_voiceNotePlaysShowsProgressAndStopsOnTap() {
            const view = make();
            const id = receiveVoice({ data: rig.toneNote(1), dur: 1 });
            tryVerify(() => findChild(view, "note_" + id));
            const bubble = findChild(view, "note_" + id);
            verify(findChild(bubble, "unplayedDot").visible);
            const button = findChild(bubble, "voiceButton");
            mouseClick(button);
            compare(AppModel.notes.playing, id);
            verify(!findChild(bubble, "unplayedDot").visible);
            verify(findChild(bubble, "progressFill").visible);
            verify(rig.pullSpeaker(24000) > 0.1);
            rig.advance(100);
            compare(AppModel.notes.progress, 0.5);
            wait(0);
            compare(AppModel.notes.playing, id);
            mouseClick(button);
            compare(AppModel.notes.playing, "");
            compare(rig.pullSpeaker(960), 0);
            verify(!findChild(bubble, "progressFill").visible);
        }

        function test_voiceNoteEndsOnItsOwn() {
            const view = make();
            AppModel.notes.speed = 2;
            const id = receiveVoice({ data: rig.toneNote(1), dur: 1 });
            tryVerify(() => findChild(view, "note_" + id));
            mouseClick(findChild(findChild(view, "note_" + id), "voiceButton"));
            compare(AppModel.notes.playing, id);
            // Twice as fast: the second of sound is over after half a second.
            rig.pullSpeaker(24000);
            rig.advance(100);
            compare(AppModel.notes.playing, "");
        }

        function test_undecodableVoiceNoteGivesTheToast() {
            const view = make();
            const id = receiveVoice({ data: Qt.btoa("no frame at all") });
            tryVerify(() => findChild(view, "note_" + id));
            mouseClick(findChild(findChild(view, "note_" + id), "voiceButton"));
            compare(AppModel.toast, "This voice note cannot be played");
            compare(AppModel.notes.playing, "");
        }

        function test_speedChipCycles() {
            const view = make();
            const chip = findChild(view, "speedChip");
            compare(chip.text, "1\u00D7");
            mouseClick(chip);
            compare(AppModel.notes.speed, 1.5);
            compare(chip.text, "1.5\u00D7");
            mouseClick(chip);
            compare(AppModel.notes.speed, 2);
            mouseClick(chip);
            compare(AppModel.notes.speed, 1);
        }
    }
}

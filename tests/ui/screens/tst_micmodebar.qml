// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Present
import Amarel.Screens

// The microphone mode bar: the chosen mode, its blurb, the partner's mode and the mismatch line.
Item {
    id: top

    width: 390
    height: 844

    Component {
        id: barComponent

        MicModeBar {
            width: top.width - 32
        }
    }

    TestCase {
        name: "MicModeBar"
        when: windowShown

        function init() {
            AppModel.settings.myName = "Ada";
            AppModel.pairing.pair("ABCDEFGH", "a");
        }
        function cleanup() {
            rig.reportSystemMicMode(1);
            AppModel.microphone.select(MicMode.WideSpectrum);
            AppModel.pairing.unpair();
        }

        function connect() {
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            rig.sendFromRelay('{"t":"welcome","partnerOnline":true}');
            rig.sendFromRelay('{"t":"hello","name":"Bo","tz":"Europe/Paris"}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
        }

        function test_chosenModeBlurbAndMismatch() {
            const bar = createTemporaryObject(barComponent, top);
            AppModel.microphone.select(MicMode.VoiceIsolation);
            rig.reportSystemMicMode(0);
            tryCompare(AppModel.microphone, "activeMode", MicMode.Standard);
            verify(AppModel.microphone.mismatch);
            verify(!findChild(bar, "micMode" + MicMode.WideSpectrum).selected);
            verify(findChild(bar, "micMode" + MicMode.VoiceIsolation).selected);
            verify(!findChild(bar, "micMode" + MicMode.Standard).selected);
            compare(findChild(bar, "micBlurb").text, qsTrId("mic.voice.blurb"));
            const mismatch = findChild(bar, "micMismatch");
            verify(mismatch.visible);
            compare(mismatch.text, qsTrId("mic.mismatch").arg(qsTrId("mic.standard")).arg(qsTrId("mic.voice")));
            mouseClick(mismatch);
            tryCompare(findChild(bar, "micModePanel"), "opened", true);
            findChild(bar, "micModePanel").close();
            compare(AppModel.microphone.desiredMode, MicMode.VoiceIsolation, "the app does not change the mode itself");
            // Another mismatch: the line follows the system's mode.
            rig.reportSystemMicMode(1);
            tryCompare(mismatch, "text", qsTrId("mic.mismatch").arg(qsTrId("mic.wide")).arg(qsTrId("mic.voice")));
            verify(mismatch.visible);
            rig.reportSystemMicMode(2);
            tryCompare(mismatch, "visible", false);
        }

        function test_buttonsSelectAndShareTheRow() {
            const bar = createTemporaryObject(barComponent, top);
            const standard = findChild(bar, "micMode" + MicMode.Standard);
            mouseClick(standard);
            compare(AppModel.microphone.desiredMode, MicMode.Standard);
            verify(standard.selected);
            compare(findChild(bar, "micBlurb").text, qsTrId("mic.standard.blurb"));
            bar.width = 200;
            const wide = findChild(bar, "micMode" + MicMode.WideSpectrum);
            const voice = findChild(bar, "micMode" + MicMode.VoiceIsolation);
            tryVerify(() => Math.abs(wide.width - voice.width) < 1.5 && Math.abs(voice.width - standard.width) < 1.5,
                      1000, [wide.width, voice.width, standard.width].join(" "));
            for (const button of [wide, voice, standard]) {
                const label = findChild(button, "shortLabel");
                verify(label.minimumPixelSize >= Math.floor(label.font.pixelSize * 0.8));
                verify(label.contentWidth <= label.width + 0.5, label.text + " " + label.contentWidth + " " + label.width);
            }
        }

        function test_partnerLabel() {
            const bar = createTemporaryObject(barComponent, top);
            const label = findChild(bar, "partnerMicMode");
            verify(!label.visible, "unknown before connecting");
            connect();
            verify(!label.visible, "the partner has not reported a mode");
            rig.receive('{"t":"state","spk":true,"micMode":"voiceIsolation"}');
            tryCompare(label, "visible", true);
            compare(findChild(bar, "partnerMicModeLabel").text, AppModel.microphone.modes.shortTitleOfRaw("voiceIsolation"));
            compare(label.Accessible.name, qsTrId("mic.partner").arg("Bo").arg(qsTrId("mic.voice")));
            rig.sendFromRelay('{"t":"presence","online":false}');
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            verify(!label.visible);
        }

        function test_shortLabels_data() {
            return [
                { tag: "wide", raw: "wideSpectrum", key: "mic.wide.short" },
                { tag: "voice", raw: "voiceIsolation", key: "mic.voice.short" },
                { tag: "standard", raw: "standard", key: "mic.standard.short" },
                { tag: "empty", raw: "", text: "\u2014" },
                { tag: "unknown", raw: "Standard", text: "\u2014" },
            ];
        }
        function test_shortLabels(row) {
            compare(AppModel.microphone.modes.shortTitleOfRaw(row.raw), row.key ? qsTrId(row.key) : row.text);
        }
    }
}

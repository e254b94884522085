// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Present

TestCase {
    name: "Api"

    SignalSpy { id: modeSpy; target: AppModel.talk; signalName: "modeChanged" }
    SignalSpy { id: toastSpy; target: AppModel; signalName: "toastChanged" }

    function test_enumsCompareAndSet() {
        compare(AppModel.talk.mode, AppMode.Walkie)
        AppModel.talk.mode = AppMode.Together
        verify(AppModel.talk.mode === AppMode.Together)
        AppModel.talk.mode = AppMode.Walkie
        compare(AppModel.talk.mode, AppMode.Walkie)
        compare(modeSpy.count, 2)
        compare(AppModel.pairing.link, LinkState.Offline)
        verify(LinkState.Connected !== LinkState.Waiting)
        compare(AppModel.microphone.desiredMode, MicMode.WideSpectrum)
        compare(AppModel.microphone.activeModeKnown, false)
    }

    function test_writableProperties_data() {
        return [
            { tag: "myName", concern: "settings", name: "myName", value: "Ada" },
            { tag: "serverURL", concern: "settings", name: "serverURL", value: "relay.test.org" },
            { tag: "unread", concern: "notes", name: "unread", value: 3 },
            { tag: "speakerOn", concern: "settings", name: "speakerOn", value: false },
            { tag: "smartSaving", concern: "settings", name: "smartSaving", value: false },
            { tag: "backgroundListening", concern: "settings", name: "backgroundListening", value: false },
            { tag: "rawWithHeadphones", concern: "settings", name: "rawWithHeadphones", value: false },
            { tag: "bitRate", concern: "settings", name: "bitRate", value: 32000 },
            { tag: "notes visible", concern: "notes", name: "visible", value: true },
            { tag: "note speed", concern: "notes", name: "speed", value: 1.5 },
            { tag: "sendClearAllowed", concern: "encryption", name: "sendClearAllowed", value: false },
            { tag: "blackScreen", concern: "", name: "blackScreen", value: false },
        ]
    }

    function test_writableProperties(row) {
        const target = row.concern === "" ? AppModel : AppModel[row.concern]
        target[row.name] = row.value
        compare(target[row.name], row.value)
    }

    // Before any test changes the model.
    function initTestCase() {
        compare(AppModel.pairing.paired, false)
        compare(AppModel.pairing.code, "")
        compare(AppModel.pairing.role, "")
        compare(AppModel.pairing.pendingJoinCode, "")
        compare(AppModel.talk.transmitting, false)
        compare(AppModel.talk.recordingNote, false)
        compare(AppModel.talk.pttDown, false)
        compare(AppModel.talk.locked, false)
        compare(AppModel.talk.openMic, false)
        compare(AppModel.talk.myLevel, 0)
        compare(AppModel.talk.partnerLevel, 0)
        compare(AppModel.touches.incoming, 0)
        compare(AppModel.replay.canReplay, false)
        compare(AppModel.replay.replaying, false)
        compare(AppModel.replay.canKeep, false)
        compare(Present.replayDetail, "")
        compare(AppModel.toast, "")
        compare(AppModel.microphone.mismatch, false)
        compare(AppModel.problem, "")
        compare(AppModel.talk.pttStatus.state, "disabled")
        compare(AppModel.notes.list.rowCount(), 0)
        compare(Present.statusTone, "bad")
        compare(Present.statusGlow, false)
    }

    function test_partnerGadget() {
        compare(AppModel.pairing.partner.name, "")
        compare(AppModel.pairing.partner.tz, "")
        compare(AppModel.pairing.partner.battery, -1)
        compare(Present.avatarLetter, "\u2665")
        testRig.receive('{"t":"hello","name":"bo","tz":"Europe/Paris"}')
        testRig.receive('{"t":"state","battery":42,"charging":true,"spk":false,"open":true}')
        compare(AppModel.pairing.partner.name, "bo")
        compare(AppModel.pairing.partner.tz, "Europe/Paris")
        compare(AppModel.pairing.partner.online, true)
        compare(AppModel.pairing.partner.openMic, true)
        compare(AppModel.pairing.partner.speakerOn, false)
        compare(AppModel.pairing.partner.battery, 42)
        compare(AppModel.pairing.partner.charging, true)
        compare(AppModel.pairing.partnerDisplayName, "bo")
        compare(Present.avatarLetter, "B")
        compare(Present.partnerTimeShown, true)
        verify(Present.partnerTimeText.startsWith("Paris "))
        // The battery and the muted partner show only while connected.
        compare(Present.batteryShown, false)
        compare(Present.partnerMutedShown, false)
    }

    function test_joinLinkSetsPendingCode() {
        AppModel.pairing.handle("amarel://join?code=abcd-efgh")
        compare(AppModel.pairing.pendingJoinCode, "ABCDEFGH")
        compare(Present.displayCode(AppModel.pairing.pendingJoinCode), "ABCD-EFGH")
    }

    function test_operationsReachTheModel() {
        AppModel.showToast("hello")
        compare(AppModel.toast, "hello")
        // Not paired: talk, notes and nudges change nothing and do not throw.
        AppModel.talk.pttPress()
        AppModel.talk.pttRelease()
        AppModel.talk.toggleLock()
        AppModel.talk.toggleOpenMic()
        AppModel.notes.sendNote("hi")
        AppModel.touches.sendNudge("heartbeat")
        AppModel.touches.sendTouch(0.5, 0.5, false)
        AppModel.start()
        AppModel.microphone.select(MicMode.VoiceIsolation)
        compare(AppModel.microphone.desiredMode, MicMode.VoiceIsolation)
        Present.chooseSystemMicMode(MicMode.Standard)
        compare(testRig.chosenSystemMicModes(), ["standard"])
    }

    function test_pairAndUnpair() {
        AppModel.settings.myName = "Ada"
        AppModel.settings.serverURL = "relay.test.org"
        AppModel.pairing.pair("ABCDEFGH", "a")
        compare(AppModel.pairing.paired, true)
        compare(AppModel.pairing.code, "ABCDEFGH")
        compare(AppModel.pairing.role, "a")
        AppModel.pairing.unpair()
        compare(AppModel.pairing.paired, false)
    }

    function test_presentOnboarding() {
        compare(Present.joinFieldText("abcde"), "ABCD-E")
        compare(Present.normalizedCode("ab cd-ef gh"), "ABCDEFGH")
        compare(Present.generateCode().length, 8)
        compare(Present.joinLink("ABCDEFGH"), "amarel://join?code=ABCDEFGH")
        compare(Present.nameValid("   "), false)
        compare(Present.nameValid(" a"), true)
        compare(Present.expiryBanner, "none")
        compare(Present.languageSettingsAvailable, false)
        compare(Present.serverPlaceholder, "relay.example.invalid")
        compare(Present.versionText, "? (?)")
        compare(Present.pttText.length > 0, true)
        compare(Present.secretInKeyring, true)
    }
}

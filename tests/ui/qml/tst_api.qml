import QtQuick
import QtTest
import Amarel.Core
import Amarel.Present

TestCase {
    name: "Api"

    SignalSpy { id: modeSpy; target: AppModel; signalName: "modeChanged" }
    SignalSpy { id: toastSpy; target: AppModel; signalName: "toastChanged" }

    function test_enumsCompareAndSet() {
        compare(AppModel.mode, AppMode.Walkie)
        AppModel.mode = AppMode.Together
        verify(AppModel.mode === AppMode.Together)
        AppModel.mode = AppMode.Walkie
        compare(AppModel.mode, AppMode.Walkie)
        compare(modeSpy.count, 2)
        compare(AppModel.link, LinkState.Offline)
        verify(LinkState.Connected !== LinkState.Waiting)
        compare(AppModel.desiredMicMode, MicMode.WideSpectrum)
        compare(AppModel.activeMicModeKnown, false)
    }

    function test_writableProperties_data() {
        return [
            { tag: "myName", name: "myName", value: "Ada" },
            { tag: "serverURL", name: "serverURL", value: "relay.test.org" },
            { tag: "unreadNotes", name: "unreadNotes", value: 3 },
            { tag: "speakerOn", name: "speakerOn", value: false },
            { tag: "smartSaving", name: "smartSaving", value: false },
            { tag: "backgroundListening", name: "backgroundListening", value: false },
            { tag: "rawWithHeadphones", name: "rawWithHeadphones", value: false },
            { tag: "bitRate", name: "bitRate", value: 32000 },
            { tag: "notesVisible", name: "notesVisible", value: true },
            { tag: "blackScreen", name: "blackScreen", value: false },
        ]
    }

    function test_writableProperties(row) {
        AppModel[row.name] = row.value
        compare(AppModel[row.name], row.value)
    }

    // Before any test changes the model.
    function initTestCase() {
        compare(AppModel.paired, false)
        compare(AppModel.code, "")
        compare(AppModel.role, "")
        compare(AppModel.pendingJoinCode, "")
        compare(AppModel.transmitting, false)
        compare(AppModel.recordingNote, false)
        compare(AppModel.pttDown, false)
        compare(AppModel.locked, false)
        compare(AppModel.openMic, false)
        compare(AppModel.myLevel, 0)
        compare(AppModel.partnerLevel, 0)
        compare(AppModel.incomingTouch, 0)
        compare(AppModel.toast, "")
        compare(AppModel.micModeMismatch, false)
        compare(AppModel.problem, "")
        compare(AppModel.pttStatus.state, "disabled")
        compare(AppModel.notes.rowCount(), 0)
        compare(Present.statusTone, "bad")
        compare(Present.statusGlow, false)
    }

    function test_partnerGadget() {
        compare(AppModel.partner.name, "")
        compare(AppModel.partner.tz, "")
        compare(AppModel.partner.battery, -1)
        compare(Present.avatarLetter, "\u2665")
        testRig.receive('{"t":"hello","name":"bo","tz":"Europe/Paris"}')
        testRig.receive('{"t":"state","battery":42,"charging":true,"spk":false,"open":true}')
        compare(AppModel.partner.name, "bo")
        compare(AppModel.partner.tz, "Europe/Paris")
        compare(AppModel.partner.online, true)
        compare(AppModel.partner.openMic, true)
        compare(AppModel.partner.speakerOn, false)
        compare(AppModel.partner.battery, 42)
        compare(AppModel.partner.charging, true)
        compare(AppModel.partnerDisplayName, "bo")
        compare(Present.avatarLetter, "B")
        compare(Present.partnerTimeShown, true)
        verify(Present.partnerTimeText.startsWith("Paris "))
        // The battery and the muted partner show only while connected.
        compare(Present.batteryShown, false)
        compare(Present.partnerMutedShown, false)
    }

    function test_joinLinkSetsPendingCode() {
        AppModel.handle("amarel://join?code=abcd-efgh")
        compare(AppModel.pendingJoinCode, "ABCDEFGH")
        compare(Present.displayCode(AppModel.pendingJoinCode), "ABCD-EFGH")
    }

    function test_operationsReachTheModel() {
        AppModel.showToast("hello")
        compare(AppModel.toast, "hello")
        // Not paired: talk, notes and nudges change nothing and do not throw.
        AppModel.pttPress()
        AppModel.pttRelease()
        AppModel.toggleLock()
        AppModel.toggleOpenMic()
        AppModel.sendNote("hi")
        AppModel.sendNudge("heartbeat")
        AppModel.sendTouch(0.5, 0.5, false)
        AppModel.start()
        AppModel.selectMicMode(MicMode.VoiceIsolation)
        compare(AppModel.desiredMicMode, MicMode.VoiceIsolation)
        Present.chooseSystemMicMode(MicMode.Standard)
        compare(testRig.chosenSystemMicModes(), ["standard"])
    }

    function test_pairAndUnpair() {
        AppModel.myName = "Ada"
        AppModel.serverURL = "relay.test.org"
        AppModel.pair("ABCDEFGH", "a")
        compare(AppModel.paired, true)
        compare(AppModel.code, "ABCDEFGH")
        compare(AppModel.role, "a")
        AppModel.unpair()
        compare(AppModel.paired, false)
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

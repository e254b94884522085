<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="expiry.notif.title">
        <source>Amarel expires soon</source>
        <translation>Amarel läuft bald ab</translation>
    </message>
    <message id="expiry.notif.body">
        <source>Open your installer and refresh Amarel to keep it working.</source>
        <translation>Aktualisiere Amarel im Installer, damit es weiter funktioniert.</translation>
    </message>
    <message id="expiry.hours" numerus="yes">
        <source>%n h</source>
        <translation>
            <numerusform>einer Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message id="expiry.days" numerus="yes">
        <source>%n d</source>
        <translation>
            <numerusform>einem Tag</numerusform>
            <numerusform>%n Tagen</numerusform>
        </translation>
    </message>
    <message id="Send heartbeat">
        <source>Send heartbeat</source>
        <translation>Herzschlag senden</translation>
    </message>
    <message id="Mute or unmute partner">
        <source>Mute or unmute partner</source>
        <translation>Schatz stumm oder laut schalten</translation>
    </message>
    <message id="expiry.mine">
        <source>Your install expires in %1. Refresh it now.</source>
        <translation>Deine Installation läuft in %1 ab. Jetzt aktualisieren.</translation>
    </message>
    <message id="expiry.partner">
        <source>%1&apos;s install expires in %2.</source>
        <translation>Die Installation von %1 läuft in %2 ab.</translation>
    </message>
    <message id="expiry.refresh">
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message id="status.offline">
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message id="status.connecting">
        <source>Connecting…</source>
        <translation>Verbinde…</translation>
    </message>
    <message id="status.waiting">
        <source>Waiting for %1</source>
        <translation>Warte auf %1</translation>
    </message>
    <message id="status.connected">
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message id="onb.share.message">
        <source>Join me on Amarel with the code %1</source>
        <translation>Komm zu mir auf Amarel – mit dem Code %1</translation>
    </message>
    <message id="settings.ptt.off">
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message id="settings.ptt.on">
        <source>On</source>
        <translation>An</translation>
    </message>
    <message id="toast.micDenied">
        <source>Microphone access is off: your partner cannot hear you.</source>
        <translation>Kein Zugriff aufs Mikrofon: Dein Schatz kann dich nicht hören.</translation>
    </message>
    <message id="toast.badServer">
        <source>The relay address is not valid. Check it in the settings.</source>
        <translation>Die Relay-Adresse stimmt nicht. Schau in den Einstellungen nach.</translation>
    </message>
    <message id="partner.default">
        <source>Partner</source>
        <translation>Schatz</translation>
    </message>
    <message id="toast.partnerOffline">
        <source>%1 went offline</source>
        <translation>%1 ist offline</translation>
    </message>
    <message id="toast.partnerOnline">
        <source>%1 is online</source>
        <translation>%1 ist online</translation>
    </message>
    <message id="mic.wide">
        <source>Wide Spectrum</source>
        <translation>Breites Spektrum</translation>
    </message>
    <message id="mic.voice">
        <source>Voice Isolation</source>
        <translation>Sprachisolierung</translation>
    </message>
    <message id="mic.standard">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="toast.pickMode">
        <source>Switch the microphone to %1 in the panel</source>
        <translation>Stell das Mikrofon im Panel auf %1</translation>
    </message>
    <message id="notes.voice">
        <source>Voice note</source>
        <translation>Sprachnachricht</translation>
    </message>
    <message id="toast.notConnected">
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message id="toast.nudge.heartbeat">
        <source>%1 sent you a heartbeat</source>
        <translation>%1 schickt dir einen Herzschlag</translation>
    </message>
    <message id="toast.nudge.hug">
        <source>%1 sent you a hug</source>
        <translation>%1 drückt dich</translation>
    </message>
    <message id="toast.nudge.kiss">
        <source>%1 sent you a kiss</source>
        <translation>%1 schickt dir einen Kuss</translation>
    </message>
    <message id="toast.nudge.pttStart">
        <source>%1 is about to talk</source>
        <translation>%1 will gleich sprechen</translation>
    </message>
    <message id="toast.nudge.pttEnd">
        <source>%1 finished talking</source>
        <translation>%1 hat fertig gesprochen</translation>
    </message>
    <message id="toast.nudge.partnerStart">
        <source>%1 is talking</source>
        <translation>%1 spricht</translation>
    </message>
    <message id="toast.nudge.connected">
        <source>%1 is connected</source>
        <translation>%1 ist da</translation>
    </message>
    <message id="toast.nudgeSent">
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message id="together.black.hint">
        <source>Double-tap to wake the screen</source>
        <translation>Zweimal tippen zum Aufwecken</translation>
    </message>
    <message id="notes.title">
        <source>Notes</source>
        <translation>Nachrichten</translation>
    </message>
    <message id="touch.title">
        <source>Touch</source>
        <translation>Berührung</translation>
    </message>
    <message id="settings.title">
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="info.partnerMuted">
        <source>Speaker off</source>
        <translation>Lautsprecher aus</translation>
    </message>
    <message id="mic.wide.short">
        <source>Wide</source>
        <translation>Breit</translation>
    </message>
    <message id="mic.voice.short">
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
    <message id="mic.standard.short">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="mic.panel.title">
        <source>Microphone mode</source>
        <translation>Mikrofonmodus</translation>
    </message>
    <message id="mode.walkie">
        <source>Walkie</source>
        <translation>Funk</translation>
    </message>
    <message id="mode.together">
        <source>Together</source>
        <translation>Zusammen</translation>
    </message>
    <message id="notes.empty">
        <source>No notes yet. Write something sweet.</source>
        <translation>Noch keine Nachrichten. Schreib was Liebes.</translation>
    </message>
    <message id="onb.join.title">
        <source>Enter your partner&apos;s code</source>
        <translation>Gib den Code deines Schatzes ein</translation>
    </message>
    <message id="onb.join">
        <source>Join</source>
        <translation>Verbinden</translation>
    </message>
    <message id="onb.back">
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message id="onb.name">
        <source>What should your partner call you?</source>
        <translation>Wie soll dein Schatz dich nennen?</translation>
    </message>
    <message id="onb.name.ph">
        <source>Your name</source>
        <translation>Dein Name</translation>
    </message>
    <message id="onb.server">
        <source>Relay server</source>
        <translation>Relay-Server</translation>
    </message>
    <message id="onb.create">
        <source>Create a pairing code</source>
        <translation>Code erstellen</translation>
    </message>
    <message id="onb.haveCode">
        <source>I have a code</source>
        <translation>Ich habe einen Code</translation>
    </message>
    <message id="onb.share.title">
        <source>Your pairing code</source>
        <translation>Dein Code</translation>
    </message>
    <message id="onb.share.hint">
        <source>Send this code to your partner. They choose “I have a code” and type it in.</source>
        <translation>Schick diesen Code deinem Schatz. Dort „Ich habe einen Code“ wählen und eintippen.</translation>
    </message>
    <message id="onb.share.button">
        <source>Share the code</source>
        <translation>Code teilen</translation>
    </message>
    <message id="onb.share.copied">
        <source>Invitation copied</source>
        <translation>Einladung kopiert</translation>
    </message>
    <message id="onb.continue">
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message id="onb.tagline">
        <source>A private voice link for the two of you</source>
        <translation>Eure private Sprechverbindung zu zweit</translation>
    </message>
    <message id="settings.quality">
        <source>Sound quality</source>
        <translation>Klangqualität</translation>
    </message>
    <message id="settings.q.eco">
        <source>Eco</source>
        <translation>Eco</translation>
    </message>
    <message id="settings.q.normal">
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message id="settings.q.high">
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message id="settings.audio">
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message id="settings.audio.footer">
        <source>Higher quality uses more data. Raw sound skips echo cancelling when you wear headphones.</source>
        <translation>Höhere Qualität braucht mehr Daten. Rohklang lässt mit Kopfhörern die Echounterdrückung weg.</translation>
    </message>
    <message id="settings.raw">
        <source>Raw sound with headphones</source>
        <translation>Rohklang mit Kopfhörern</translation>
    </message>
    <message id="settings.micPicker">
        <source>Microphone mode…</source>
        <translation>Mikrofonmodus…</translation>
    </message>
    <message id="settings.profile">
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message id="settings.code">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="settings.role">
        <source>Role</source>
        <translation>Rolle</translation>
    </message>
    <message id="settings.keyringNotice">
        <source>No keyring answered: the pairing secret is kept in a file only you can read.</source>
        <translation>Kein Schlüsselbund antwortet: Das Kopplungsgeheimnis liegt in einer Datei, die nur du lesen kannst.</translation>
    </message>
    <message id="settings.ptt.footer">
        <source>The desktop&apos;s push-to-talk shortcut, when the desktop offers one.</source>
        <translation>Die Push-to-Talk-Taste des Desktops, falls er eine anbietet.</translation>
    </message>
    <message id="settings.language.footer">
        <source>Amarel follows the language of your desktop.</source>
        <translation>Amarel spricht die Sprache deines Desktops.</translation>
    </message>
    <message id="settings.language">
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message id="settings.unpair">
        <source>Unpair</source>
        <translation>Entkoppeln</translation>
    </message>
    <message id="settings.expires.footer">
        <source>Renew the install before it expires to keep talking.</source>
        <translation>Erneuere die Installation vor Ablauf, damit ihr weiter reden könnt.</translation>
    </message>
    <message id="settings.version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="settings.expires">
        <source>Expires</source>
        <translation>Läuft ab</translation>
    </message>
    <message id="common.done">
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message id="settings.background">
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message id="settings.bg.footer">
        <source>Keeps the link open while the window is closed, so you hear your partner at once.</source>
        <translation>Hält die Verbindung offen, auch wenn das Fenster zu ist – so hörst du deinen Schatz sofort.</translation>
    </message>
    <message id="settings.bg">
        <source>Listen in the background</source>
        <translation>Im Hintergrund zuhören</translation>
    </message>
    <message id="settings.server">
        <source>Relay server</source>
        <translation>Relay-Server</translation>
    </message>
    <message id="settings.server.footer">
        <source>Both of you must use the same relay. A new address is used from the next launch.</source>
        <translation>Ihr müsst beide dasselbe Relay nutzen. Eine neue Adresse gilt ab dem nächsten Start.</translation>
    </message>
    <message id="together.title">
        <source>Together</source>
        <translation>Zusammen</translation>
    </message>
    <message id="together.close">
        <source>Close my microphone</source>
        <translation>Mikrofon ausschalten</translation>
    </message>
    <message id="together.open">
        <source>Open my microphone</source>
        <translation>Mikrofon einschalten</translation>
    </message>
    <message id="together.black">
        <source>Black screen</source>
        <translation>Schwarzer Bildschirm</translation>
    </message>
    <message id="touch.heartbeat">
        <source>Heartbeat</source>
        <translation>Herzschlag</translation>
    </message>
    <message id="touch.hug">
        <source>Hug</source>
        <translation>Umarmung</translation>
    </message>
    <message id="touch.kiss">
        <source>Kiss</source>
        <translation>Kuss</translation>
    </message>
    <message id="settings.unpair.confirm">
        <source>Unpair from your partner? You will need a new code to talk again.</source>
        <translation>Von deinem Schatz entkoppeln? Zum Reden braucht ihr dann einen neuen Code.</translation>
    </message>
    <message id="common.cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="walkie.talking">
        <source>Talking…</source>
        <translation>Du sprichst…</translation>
    </message>
    <message id="walkie.hold">
        <source>Hold to talk</source>
        <translation>Halten zum Sprechen</translation>
    </message>
    <message id="toast.prefsUnreadable">
        <source>Your settings could not be read. Amarel uses defaults until it restarts and leaves the settings file as it is.</source>
        <translation>Deine Einstellungen ließen sich nicht lesen. Bis zum Neustart nutzt Amarel Standardwerte und lässt die Datei unverändert.</translation>
    </message>
    <message id="toast.openElsewhere">
        <source>This pairing is open on another device. Close it there to talk here.</source>
        <translation>Diese Kopplung ist auf einem anderen Gerät offen. Schließ sie dort, um hier zu reden.</translation>
    </message>
    <message id="toast.notesNotSaved">
        <source>A received note could not be saved. It is shown until Amarel closes and will be delivered again.</source>
        <translation>Eine empfangene Nachricht ließ sich nicht speichern. Sie bleibt sichtbar, bis Amarel schließt, und kommt dann noch einmal.</translation>
    </message>
    <message id="toast.keyringLocked">
        <source>The keyring is locked or not answering. Amarel connects as soon as it can read the pairing secret.</source>
        <translation>Der Schlüsselbund ist gesperrt oder antwortet nicht. Amarel verbindet sich, sobald es das Kopplungsgeheimnis lesen kann.</translation>
    </message>
    <message id="problem.audio">
        <source>The microphone or the speaker could not be started.</source>
        <translation>Mikrofon oder Lautsprecher ließen sich nicht starten.</translation>
    </message>
    <message id="problem.notes">
        <source>Notes could not be saved: check the free space of your disk.</source>
        <translation>Nachrichten ließen sich nicht speichern: Prüf den freien Speicherplatz.</translation>
    </message>
    <message id="problem.secret">
        <source>The pairing secret could not be stored: pair again once the keyring answers.</source>
        <translation>Das Kopplungsgeheimnis ließ sich nicht speichern: Koppelt neu, sobald der Schlüsselbund antwortet.</translation>
    </message>
    <message id="notes.ph">
        <source>Write a note…</source>
        <translation>Schreib eine Nachricht…</translation>
    </message>
    <message id="notes.send">
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message id="notes.speed">
        <source>Voice note speed %1</source>
        <translation>Tempo der Sprachnachricht %1</translation>
    </message>
    <message id="touch.padHint">
        <source>Hold and move your finger here</source>
        <translation>Halte und bewege hier den Finger</translation>
    </message>
    <message id="touch.desc">
        <source>Send a touch they can feel. Hold the pad: higher is stronger, further right is sharper.</source>
        <translation>Schick eine Berührung zum Fühlen. Halte das Feld: weiter oben ist stärker, weiter rechts schärfer.</translation>
    </message>
    <message id="notes.voiceLen">
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message id="toast.cantPlay">
        <source>This voice note cannot be played</source>
        <translation>Diese Sprachnachricht lässt sich nicht abspielen</translation>
    </message>
    <message id="notes.sending">
        <source>Sending</source>
        <translation>Wird gesendet</translation>
    </message>
    <message id="notes.stored">
        <source>Saved for later</source>
        <translation>Für später aufgehoben</translation>
    </message>
    <message id="mic.wide.blurb">
        <source>Every sound of the room, as it is</source>
        <translation>Jedes Geräusch im Raum, so wie es ist</translation>
    </message>
    <message id="mic.voice.blurb">
        <source>Your voice only, the room left out</source>
        <translation>Nur deine Stimme, ohne den Raum</translation>
    </message>
    <message id="mic.standard.blurb">
        <source>The usual voice processing</source>
        <translation>Die übliche Sprachverarbeitung</translation>
    </message>
    <message id="mic.partner">
        <source>%1 uses %2</source>
        <translation>%1 nutzt %2</translation>
    </message>
    <message id="mic.mismatch">
        <source>The system uses %1, not %2: change it</source>
        <translation>Das System nutzt %1 statt %2: Ändere es</translation>
    </message>
    <message id="settings.headsetTalk.unavailable">
        <source>The desktop offers no media player service; the headset button stays with other players.</source>
        <translation>Der Desktop bietet keinen Mediaplayer-Dienst; die Headset-Taste bleibt bei anderen Playern.</translation>
    </message>
    <message id="settings.headsetTalk">
        <source>Headset button talks</source>
        <translation>Mit Headset-Taste sprechen</translation>
    </message>
    <message id="settings.startAtLogin">
        <source>Start at login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message id="walkie.recording">
        <source>Recording a note…</source>
        <translation>Aufnahme läuft…</translation>
    </message>
    <message id="walkie.lockedTap">
        <source>Tap to unlock</source>
        <translation>Tippen zum Entsperren</translation>
    </message>
    <message id="together.desc">
        <source>Both microphones stay open, like sitting side by side.</source>
        <translation>Beide Mikrofone bleiben offen – als säßet ihr nebeneinander.</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>Du</translation>
    </message>
    <message id="together.me.off">
        <source>Your microphone is closed</source>
        <translation>Dein Mikrofon ist aus</translation>
    </message>
    <message id="together.me.silence">
        <source>Quiet: saving battery</source>
        <translation>Still: Akku wird geschont</translation>
    </message>
    <message id="together.me.on">
        <source>Your microphone is open (%1)</source>
        <translation>Dein Mikrofon ist an (%1)</translation>
    </message>
    <message id="together.partner.on">
        <source>%1&apos;s microphone is open</source>
        <translation>Mikrofon von %1 ist an</translation>
    </message>
    <message id="together.partner.off">
        <source>%1&apos;s microphone is closed</source>
        <translation>Mikrofon von %1 ist aus</translation>
    </message>
    <message id="together.smart">
        <source>Smart saving</source>
        <translation>Smartes Sparen</translation>
    </message>
    <message id="together.smart.wideOff">
        <source>Off with Wide Spectrum, which keeps every sound</source>
        <translation>Aus bei Breitem Spektrum, das jeden Ton behält</translation>
    </message>
    <message id="together.smart.desc">
        <source>Sends nothing while you are quiet, to save battery</source>
        <translation>Sendet nichts, solange du still bist – schont den Akku</translation>
    </message>
    <message id="common.speaker">
        <source>Speaker</source>
        <translation>Lautsprecher</translation>
    </message>
    <message id="together.lockTip">
        <source>Tip: the black screen keeps the line open while saving power.</source>
        <translation>Tipp: Der schwarze Bildschirm hält die Leitung offen und spart Strom.</translation>
    </message>
    <message id="walkie.partnerTalking">
        <source>%1 is talking</source>
        <translation>%1 spricht</translation>
    </message>
    <message id="walkie.willQueue">
        <source>%1 gets what you say as a voice note</source>
        <translation>%1 bekommt das als Sprachnachricht</translation>
    </message>
    <message id="walkie.backgroundHint">
        <source>Heard right away, even with the app in the background</source>
        <translation>Kommt sofort an, auch wenn die App im Hintergrund ist</translation>
    </message>
    <message id="walkie.partnerMuted">
        <source>%1 has muted the speaker: you are not heard now</source>
        <translation>%1 hat den Lautsprecher aus: Gerade hört dich niemand</translation>
    </message>
    <message id="walkie.lock">
        <source>Lock</source>
        <translation>Sperren</translation>
    </message>
    <message id="walkie.heart">
        <source>Heart</source>
        <translation>Herz</translation>
    </message>
    <message id="header.encrypted">
        <source>Encrypted</source>
        <translation>Verschlüsselt</translation>
    </message>
    <message id="settings.e2e">
        <source>Encryption</source>
        <translation>Verschlüsselung</translation>
    </message>
    <message id="settings.e2e.waiting">
        <source>Encryption starts once both of you have been online together.</source>
        <translation>Die Verschlüsselung beginnt, sobald ihr beide gleichzeitig online wart.</translation>
    </message>
    <message id="settings.e2e.footer">
        <source>Read the safety number to each other. If both match, only the two of you can read what you send.</source>
        <translation>Lest euch die Sicherheitsnummer vor. Stimmen beide überein, könnt nur ihr zwei lesen, was ihr sendet.</translation>
    </message>
    <message id="settings.e2e.on">
        <source>On</source>
        <translation>An</translation>
    </message>
    <message id="settings.e2e.keyChanged">
        <source>Key changed</source>
        <translation>Schlüssel geändert</translation>
    </message>
    <message id="settings.e2e.off">
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message id="settings.e2e.safety">
        <source>Safety number</source>
        <translation>Sicherheitsnummer</translation>
    </message>
    <message id="settings.e2e.trust">
        <source>Trust the new key</source>
        <translation>Neuem Schlüssel vertrauen</translation>
    </message>
    <message id="settings.e2e.sendClear">
        <source>Send unencrypted</source>
        <translation>Unverschlüsselt senden</translation>
    </message>
    <message id="toast.encryptionStopped">
        <source>%1 stopped encrypting. Nothing is sent until you allow sending unencrypted in the settings.</source>
        <translation>%1 verschlüsselt nicht mehr. Nichts wird gesendet, bis du unverschlüsseltes Senden in den Einstellungen erlaubst.</translation>
    </message>
    <message id="toast.partnerKeyChanged">
        <source>%1&apos;s security key changed. Compare the safety number in the settings.</source>
        <translation>Der Sicherheitsschlüssel von %1 hat sich geändert. Vergleicht die Sicherheitsnummer in den Einstellungen.</translation>
    </message>
    <message id="problem.partnerKeyChanged">
        <source>Your partner&apos;s security key changed. Compare the safety number before you trust it.</source>
        <translation>Der Sicherheitsschlüssel deines Schatzes hat sich geändert. Vergleicht die Sicherheitsnummer, bevor du ihm vertraust.</translation>
    </message>
    <message id="problem.encryptionStopped">
        <source>Your partner stopped encrypting. Notes wait until you allow sending them unencrypted.</source>
        <translation>Dein Schatz verschlüsselt nicht mehr. Nachrichten warten, bis du unverschlüsseltes Senden erlaubst.</translation>
    </message>
    <message id="settings.e2e.status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="sheet.close">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="link.retry">
        <source>Retry now</source>
        <translation>Jetzt neu versuchen</translation>
    </message>
    <message id="onb.join.noCode">
        <source>No code in what you pasted. A code looks like ABCD-2345.</source>
        <translation>Im Eingefügten steckt kein Code. Ein Code sieht so aus: ABCD-2345.</translation>
    </message>
    <message id="pairing.ended">
        <source>%1 ended the pairing on their side. Your notes stay here until you unpair.</source>
        <translation>%1 hat die Kopplung beendet. Deine Nachrichten bleiben hier, bis du entkoppelst.</translation>
    </message>
    <message id="pairing.unanswered">
        <source>No one has opened this code yet: check it with your partner.</source>
        <translation>Noch hat niemand diesen Code geöffnet: Prüft ihn gemeinsam.</translation>
    </message>
    <message id="settings.quit">
        <source>Quit Amarel</source>
        <translation>Amarel beenden</translation>
    </message>
    <message id="notify.background.title">
        <source>Amarel keeps listening</source>
        <translation>Amarel hört weiter zu</translation>
    </message>
    <message id="notify.background.body">
        <source>%1 can still reach you. To quit, press Ctrl+Q in the window or use Quit in the settings.</source>
        <translation>%1 erreicht dich weiterhin. Zum Beenden Strg+Q im Fenster drücken oder in den Einstellungen beenden.</translation>
    </message>
    <message id="toast.pairingEnded">
        <source>%1 ended the pairing</source>
        <translation>%1 hat die Kopplung beendet</translation>
    </message>
    <message id="server.invalid">
        <source>This is not a relay address. It looks like wss://relay.example.org</source>
        <translation>Das ist keine Relay-Adresse. So sieht eine aus: wss://relay.example.org</translation>
    </message>
    <message id="server.missing">
        <source>Enter the address of a relay server. Both of you must use the same one.</source>
        <translation>Gib die Adresse eines Relay-Servers ein. Ihr müsst beide denselben nutzen.</translation>
    </message>
    <message id="server.scheme">
        <source>A relay address begins with wss:// (or ws:// on this computer or your home network).</source>
        <translation>Eine Relay-Adresse beginnt mit wss:// (oder ws:// auf diesem Rechner oder im Heimnetz).</translation>
    </message>
    <message id="server.plain">
        <source>Unencrypted ws:// is only for this computer or your home network: use wss://%1</source>
        <translation>Unverschlüsseltes ws:// nur auf diesem Rechner oder im Heimnetz: Nimm wss://%1</translation>
    </message>
    <message id="link.offline">
        <source>No network. Amarel connects as soon as the network is back.</source>
        <translation>Kein Netz. Amarel verbindet sich, sobald es wieder da ist.</translation>
    </message>
    <message id="link.tls">
        <source>The secure connection to %1 failed: its certificate is not trusted.</source>
        <translation>Die sichere Verbindung zu %1 ist gescheitert: Dem Zertifikat wird nicht vertraut.</translation>
    </message>
    <message id="link.unreachable">
        <source>Cannot reach the relay at %1. Check the address and that it is running.</source>
        <translation>Das Relay unter %1 ist nicht erreichbar. Prüf die Adresse und ob es läuft.</translation>
    </message>
    <message id="link.refused403">
        <source>The relay refused this device (403): another device holds its place in this pairing. Pair again to talk from here.</source>
        <translation>Das Relay lehnt dieses Gerät ab (403): Ein anderes Gerät hat seinen Platz in dieser Kopplung. Koppelt neu, um von hier zu reden.</translation>
    </message>
    <message id="link.busy">
        <source>The relay is busy (%1). Amarel tries again shortly.</source>
        <translation>Das Relay ist ausgelastet (%1). Amarel versucht es gleich noch mal.</translation>
    </message>
    <message id="link.notRelay">
        <source>This server has no relay rooms (404): check the relay address.</source>
        <translation>Dieser Server hat keine Relay-Räume (404): Prüf die Relay-Adresse.</translation>
    </message>
    <message id="link.refused">
        <source>The relay refused the connection (HTTP %1).</source>
        <translation>Das Relay hat die Verbindung abgelehnt (HTTP %1).</translation>
    </message>
    <message id="toast.noMicrophone">
        <source>No microphone available: the sound server is not running or has no input.</source>
        <translation>Kein Mikrofon da: Der Sound-Server läuft nicht oder hat keinen Eingang.</translation>
    </message>
    <message id="onb.server.builtIn">
        <source>This build comes with the relay %1. Both of you must use the same one.</source>
        <translation>Diese Version nutzt das Relay %1. Ihr müsst beide dasselbe nutzen.</translation>
    </message>
    <message id="onb.server.needed">
        <source>Amarel talks through a relay server: enter its address. Both of you must use the same one.</source>
        <translation>Amarel spricht über einen Relay-Server: Gib seine Adresse ein. Ihr müsst beide denselben nutzen.</translation>
    </message>
    <message id="notes.overflow">
        <source>Too long for one note: Send sends the first part and keeps the rest here.</source>
        <translation>Zu lang für eine Nachricht: Senden schickt den ersten Teil, der Rest bleibt hier.</translation>
    </message>
    <message id="notes.copy">
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message id="settings.e2e.newSafety">
        <source>Safety number of the new key</source>
        <translation>Sicherheitsnummer des neuen Schlüssels</translation>
    </message>
    <message id="settings.e2e.trust.confirm">
        <source>Trust the new key only if %1&apos;s device shows this same safety number:</source>
        <translation>Vertrau dem neuen Schlüssel nur, wenn das Gerät von %1 genau diese Sicherheitsnummer zeigt:</translation>
    </message>
    <message id="settings.e2e.trust.yes">
        <source>The numbers match: trust</source>
        <translation>Die Nummern stimmen: vertrauen</translation>
    </message>
    <message id="pairing.savingSecret">
        <source>Saving the pairing to your keyring… If it asks for a password, answer it there.</source>
        <translation>Die Kopplung wird im Schlüsselbund gespeichert… Fragt er nach einem Passwort, gib es dort ein.</translation>
    </message>
    <message id="notes.keptFromTalk">
        <source>Kept from live talk</source>
        <translation>Aus dem Funk behalten</translation>
    </message>
    <message id="toast.cantReplay">
        <source>What was said cannot be played now</source>
        <translation>Das Gesagte lässt sich gerade nicht abspielen</translation>
    </message>
    <message id="toast.nothingToKeep">
        <source>There is no talk to keep</source>
        <translation>Es gibt nichts Gesagtes zum Behalten</translation>
    </message>
    <message id="toast.keptAsNote">
        <source>Kept as a voice note</source>
        <translation>Als Sprachnachricht behalten</translation>
    </message>
    <message id="walkie.replayJustNow">
        <source>%1 s · just now</source>
        <translation>%1 s · gerade eben</translation>
    </message>
    <message id="walkie.replayMinutes">
        <source>%1 s · %2 min ago</source>
        <translation>%1 s · vor %2 Min.</translation>
    </message>
    <message id="walkie.replayHours">
        <source>%1 s · %2 h ago</source>
        <translation>%1 s · vor %2 Std.</translation>
    </message>
    <message id="walkie.replayStop">
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message id="walkie.replay">
        <source>Replay</source>
        <translation>Nochmal hören</translation>
    </message>
    <message id="walkie.keepAsNote">
        <source>Keep as note</source>
        <translation>Behalten</translation>
    </message>
    <message id="a11y.touchPad">
        <source>Touch pad</source>
        <translation>Berührungsfeld</translation>
    </message>
    <message id="a11y.voiceNote">
        <source>voice note, %1 seconds</source>
        <translation>Sprachnachricht, %1 Sekunden</translation>
    </message>
    <message id="a11y.noteSending">
        <source>sending</source>
        <translation>wird gesendet</translation>
    </message>
    <message id="a11y.noteStored">
        <source>saved for later</source>
        <translation>für später aufbewahrt</translation>
    </message>
    <message id="a11y.noteDelivered">
        <source>delivered</source>
        <translation>zugestellt</translation>
    </message>
    <message id="a11y.note">
        <source>%1, %2: %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message id="a11y.noteWithState">
        <source>%1, %2, %3: %4</source>
        <translation>%1, %2, %3: %4</translation>
    </message>
    <message id="a11y.partnerStopped">
        <source>%1 stopped talking</source>
        <translation>%1 spricht nicht mehr</translation>
    </message>
    <message id="a11y.noteArrived">
        <source>New note: %1</source>
        <translation>Neue Nachricht: %1</translation>
    </message>
    <message id="a11y.padKeys">
        <source>Arrow keys: up and down for strength, left and right for sharpness; Enter starts and stops</source>
        <translation>Pfeiltasten: hoch und runter für die Stärke, links und rechts für die Schärfe; Eingabe startet und stoppt</translation>
    </message>
    <message id="a11y.padValues">
        <source>Strength %1 %, sharpness %2 %</source>
        <translation>Stärke %1 %, Schärfe %2 %</translation>
    </message>
</context>
</TS>

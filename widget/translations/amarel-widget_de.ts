<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="live.partnerTalking">
        <source>Talking to you</source>
        <translation>Spricht mit dir</translation>
    </message>
    <message id="live.meTalking">
        <source>You are talking</source>
        <translation>Du sprichst</translation>
    </message>
    <message id="live.together">
        <source>Together</source>
        <translation>Zusammen</translation>
    </message>
    <message id="live.walkie">
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message id="live.offline">
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message id="live.heartbeat">
        <source>Heartbeat</source>
        <translation>Herzschlag</translation>
    </message>
    <message id="live.mute">
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message id="live.unmute">
        <source>Unmute</source>
        <translation>Laut</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>Du</translation>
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
    <message id="widget.open">
        <source>Open Amarel</source>
        <translation>Amarel öffnen</translation>
    </message>
    <message id="widget.quit">
        <source>Quit Amarel</source>
        <translation>Amarel beenden</translation>
    </message>
    <message id="widget.pin">
        <source>Keep the card on top</source>
        <translation>Karte im Vordergrund halten</translation>
    </message>
    <message id="widget.hide">
        <source>Hide until the next change</source>
        <translation>Bis zur nächsten Änderung ausblenden</translation>
    </message>
    <message id="widget.notRunning">
        <source>Amarel is not running</source>
        <translation>Amarel läuft nicht</translation>
    </message>
    <message id="widget.notRunning.body">
        <source>Start Amarel to send a heartbeat or to mute your partner.</source>
        <translation>Starte Amarel, um einen Herzschlag zu senden oder deinen Schatz stummzuschalten.</translation>
    </message>
    <message id="widget.notStarted">
        <source>Amarel could not be started</source>
        <translation>Amarel ließ sich nicht starten</translation>
    </message>
</context>
</TS>

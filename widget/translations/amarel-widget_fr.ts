<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="live.partnerTalking">
        <source>Talking to you</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="live.meTalking">
        <source>You are talking</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="live.together">
        <source>Together</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="live.walkie">
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="live.offline">
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="live.heartbeat">
        <source>Heartbeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="live.mute">
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="live.unmute">
        <source>Unmute</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="mic.wide.short">
        <source>Wide</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="mic.voice.short">
        <source>Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="mic.standard.short">
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="widget.open">
        <source>Open Amarel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="widget.quit">
        <source>Quit Amarel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="widget.pin">
        <source>Keep the card on top</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="widget.hide">
        <source>Hide until the next change</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="widget.notRunning">
        <source>Amarel is not running</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="widget.notRunning.body">
        <source>Start Amarel to send a heartbeat or to mute your partner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="widget.notStarted">
        <source>Amarel could not be started</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

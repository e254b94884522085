<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="live.partnerTalking">
        <source>Talking to you</source>
        <translation>Talking to you</translation>
    </message>
    <message id="live.meTalking">
        <source>You are talking</source>
        <translation>You are talking</translation>
    </message>
    <message id="live.together">
        <source>Together</source>
        <translation>Together</translation>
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
        <translation>Heartbeat</translation>
    </message>
    <message id="live.mute">
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message id="live.unmute">
        <source>Unmute</source>
        <translation>Unmute</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>You</translation>
    </message>
    <message id="mic.wide.short">
        <source>Wide</source>
        <translation>Wide</translation>
    </message>
    <message id="mic.voice.short">
        <source>Voice</source>
        <translation>Voice</translation>
    </message>
    <message id="mic.standard.short">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="widget.open">
        <source>Open Amarel</source>
        <translation>Open Amarel</translation>
    </message>
    <message id="widget.quit">
        <source>Quit Amarel</source>
        <translation>Quit Amarel</translation>
    </message>
    <message id="widget.pin">
        <source>Keep the card on top</source>
        <translation>Keep the card on top</translation>
    </message>
    <message id="widget.hide">
        <source>Hide until the next change</source>
        <translation>Hide until the next change</translation>
    </message>
    <message id="widget.notRunning">
        <source>Amarel is not running</source>
        <translation>Amarel is not running</translation>
    </message>
    <message id="widget.notRunning.body">
        <source>Start Amarel to send a heartbeat or to mute your partner.</source>
        <translation>Start Amarel to send a heartbeat or to mute your partner.</translation>
    </message>
    <message id="widget.notStarted">
        <source>Amarel could not be started</source>
        <translation>Amarel could not be started</translation>
    </message>
</context>
</TS>

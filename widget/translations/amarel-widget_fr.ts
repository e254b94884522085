<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="live.partnerTalking">
        <source>Talking to you</source>
        <translation>Te parle</translation>
    </message>
    <message id="live.meTalking">
        <source>You are talking</source>
        <translation>Tu parles</translation>
    </message>
    <message id="live.together">
        <source>Together</source>
        <translation>Ensemble</translation>
    </message>
    <message id="live.walkie">
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
    <message id="live.offline">
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message id="live.heartbeat">
        <source>Heartbeat</source>
        <translation>Battement de cœur</translation>
    </message>
    <message id="live.mute">
        <source>Mute</source>
        <translation>Couper le son</translation>
    </message>
    <message id="live.unmute">
        <source>Unmute</source>
        <translation>Rétablir le son</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>Toi</translation>
    </message>
    <message id="mic.wide.short">
        <source>Wide</source>
        <translation>Large</translation>
    </message>
    <message id="mic.voice.short">
        <source>Voice</source>
        <translation>Voix</translation>
    </message>
    <message id="mic.standard.short">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="widget.open">
        <source>Open Amarel</source>
        <translation>Ouvrir Amarel</translation>
    </message>
    <message id="widget.quit">
        <source>Quit Amarel</source>
        <translation>Quitter Amarel</translation>
    </message>
    <message id="widget.pin">
        <source>Keep the card on top</source>
        <translation>Garder la carte au premier plan</translation>
    </message>
    <message id="widget.hide">
        <source>Hide until the next change</source>
        <translation>Masquer jusqu’au prochain changement</translation>
    </message>
    <message id="widget.notRunning">
        <source>Amarel is not running</source>
        <translation>Amarel n’est pas lancé</translation>
    </message>
    <message id="widget.notRunning.body">
        <source>Start Amarel to send a heartbeat or to mute your partner.</source>
        <translation>Lance Amarel pour envoyer un battement de cœur ou couper le son de ta moitié.</translation>
    </message>
    <message id="widget.notStarted">
        <source>Amarel could not be started</source>
        <translation>Impossible de lancer Amarel</translation>
    </message>
</context>
</TS>

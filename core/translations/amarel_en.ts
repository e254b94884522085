<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="expiry.notif.title">
        <source>Amarel expires soon</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="expiry.notif.body">
        <source>Open your installer and refresh Amarel to keep it working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="expiry.hours" numerus="yes">
        <source>%n h</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message id="expiry.days" numerus="yes">
        <source>%n d</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message id="Send heartbeat">
        <source>Send heartbeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Mute or unmute partner">
        <source>Mute or unmute partner</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="expiry.mine">
        <source>Your install expires in %1. Refresh it now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="expiry.partner">
        <source>%1&apos;s install expires in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="expiry.refresh">
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="status.offline">
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="status.connecting">
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="status.waiting">
        <source>Waiting for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="status.connected">
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="onb.share.message">
        <source>Join me on Amarel with the code %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="settings.ptt.off">
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="settings.ptt.on">
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.micDenied">
        <source>Microphone access is off: your partner cannot hear you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.badServer">
        <source>The relay address is not valid. Check it in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="partner.default">
        <source>Partner</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.partnerOffline">
        <source>%1 went offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.partnerOnline">
        <source>%1 is online</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="mic.wide">
        <source>Wide Spectrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="mic.voice">
        <source>Voice Isolation</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="mic.standard">
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.pickMode">
        <source>Switch the microphone to %1 in the panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="notes.voice">
        <source>Voice note</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.notConnected">
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.nudge.heartbeat">
        <source>%1 sent you a heartbeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.nudge.hug">
        <source>%1 sent you a hug</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.nudge.kiss">
        <source>%1 sent you a kiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.nudge.pttStart">
        <source>%1 is about to talk</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.nudge.pttEnd">
        <source>%1 finished talking</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.nudge.partnerStart">
        <source>%1 is talking</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.nudge.connected">
        <source>%1 is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="toast.nudgeSent">
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

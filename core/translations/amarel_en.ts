<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="partner.default">
        <source>Partner</source>
        <translation>Partner</translation>
    </message>
    <message id="toast.micDenied">
        <source>Microphone access is off: your partner cannot hear you.</source>
        <translation>Microphone access is off: your partner cannot hear you.</translation>
    </message>
    <message id="toast.badServer">
        <source>The relay address is not valid. Check it in the settings.</source>
        <translation>The relay address is not valid. Check it in the settings.</translation>
    </message>
    <message id="toast.notesNotSaved">
        <source>A received note could not be saved. It is shown until Amarel closes and will be delivered again.</source>
        <translation>A received note could not be saved. It is shown until Amarel closes and will be delivered again.</translation>
    </message>
    <message id="toast.openElsewhere">
        <source>This pairing is open on another device. Close it there to talk here.</source>
        <translation>This pairing is open on another device. Close it there to talk here.</translation>
    </message>
    <message id="toast.keyringLocked">
        <source>The keyring is locked or not answering. Amarel connects as soon as it can read the pairing secret.</source>
        <translation>The keyring is locked or not answering. Amarel connects as soon as it can read the pairing secret.</translation>
    </message>
    <message id="toast.prefsUnreadable">
        <source>Your settings could not be read. Amarel uses defaults until it restarts and leaves the settings file as it is.</source>
        <translation>Your settings could not be read. Amarel uses defaults until it restarts and leaves the settings file as it is.</translation>
    </message>
    <message id="toast.partnerOnline">
        <source>%1 is online</source>
        <translation>%1 is online</translation>
    </message>
    <message id="toast.partnerOffline">
        <source>%1 went offline</source>
        <translation>%1 went offline</translation>
    </message>
    <message id="toast.nudgeSent">
        <source>Sent</source>
        <translation>Sent</translation>
    </message>
    <message id="toast.notConnected">
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message id="toast.nudge.heartbeat">
        <source>%1 sent you a heartbeat</source>
        <translation>%1 sent you a heartbeat</translation>
    </message>
    <message id="toast.nudge.hug">
        <source>%1 sent you a hug</source>
        <translation>%1 sent you a hug</translation>
    </message>
    <message id="toast.nudge.kiss">
        <source>%1 sent you a kiss</source>
        <translation>%1 sent you a kiss</translation>
    </message>
    <message id="toast.nudge.pttStart">
        <source>%1 is about to talk</source>
        <translation>%1 is about to talk</translation>
    </message>
    <message id="toast.nudge.pttEnd">
        <source>%1 finished talking</source>
        <translation>%1 finished talking</translation>
    </message>
    <message id="toast.nudge.partnerStart">
        <source>%1 is talking</source>
        <translation>%1 is talking</translation>
    </message>
    <message id="toast.nudge.connected">
        <source>%1 is connected</source>
        <translation>%1 is connected</translation>
    </message>
    <message id="notes.voice">
        <source>Voice note</source>
        <translation>Voice note</translation>
    </message>
    <message id="toast.pickMode">
        <source>Switch the microphone to %1 in the panel</source>
        <translation>Switch the microphone to %1 in the panel</translation>
    </message>
    <message id="mic.wide">
        <source>Wide Spectrum</source>
        <translation>Wide Spectrum</translation>
    </message>
    <message id="mic.voice">
        <source>Voice Isolation</source>
        <translation>Voice Isolation</translation>
    </message>
    <message id="mic.standard">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
</context>
</TS>

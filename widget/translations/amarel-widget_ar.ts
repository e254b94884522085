<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name></name>
    <message id="live.partnerTalking">
        <source>Talking to you</source>
        <translation>يكلّمك</translation>
    </message>
    <message id="live.meTalking">
        <source>You are talking</source>
        <translation>أنت تتكلم</translation>
    </message>
    <message id="live.together">
        <source>Together</source>
        <translation>معًا</translation>
    </message>
    <message id="live.walkie">
        <source>Online</source>
        <translation>متصل</translation>
    </message>
    <message id="live.offline">
        <source>Offline</source>
        <translation>غير متصل</translation>
    </message>
    <message id="live.heartbeat">
        <source>Heartbeat</source>
        <translation>نبضة قلب</translation>
    </message>
    <message id="live.mute">
        <source>Mute</source>
        <translation>كتم</translation>
    </message>
    <message id="live.unmute">
        <source>Unmute</source>
        <translation>إلغاء الكتم</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>أنت</translation>
    </message>
    <message id="mic.wide.short">
        <source>Wide</source>
        <translation>واسع</translation>
    </message>
    <message id="mic.voice.short">
        <source>Voice</source>
        <translation>الصوت</translation>
    </message>
    <message id="mic.standard.short">
        <source>Standard</source>
        <translation>عادي</translation>
    </message>
    <message id="widget.open">
        <source>Open Amarel</source>
        <translation>افتح Amarel</translation>
    </message>
    <message id="widget.quit">
        <source>Quit Amarel</source>
        <translation>أغلق Amarel</translation>
    </message>
    <message id="widget.pin">
        <source>Keep the card on top</source>
        <translation>أبقِ البطاقة في المقدمة</translation>
    </message>
    <message id="widget.hide">
        <source>Hide until the next change</source>
        <translation>أخفِها حتى التغيير القادم</translation>
    </message>
    <message id="widget.notRunning">
        <source>Amarel is not running</source>
        <translation>‏Amarel لا يعمل</translation>
    </message>
    <message id="widget.notRunning.body">
        <source>Start Amarel to send a heartbeat or to mute your partner.</source>
        <translation>شغّل Amarel لترسل نبضة قلب أو لتكتم صوت الحبيب.</translation>
    </message>
    <message id="widget.notStarted">
        <source>Amarel could not be started</source>
        <translation>تعذّر تشغيل Amarel</translation>
    </message>
</context>
</TS>

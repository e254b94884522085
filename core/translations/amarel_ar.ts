<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name></name>
    <message id="expiry.notif.title">
        <source>Amarel expires soon</source>
        <translation>صلاحية Amarel تنتهي قريبًا</translation>
    </message>
    <message id="expiry.notif.body">
        <source>Open your installer and refresh Amarel to keep it working.</source>
        <translation>افتح برنامج التثبيت وحدّث Amarel ليبقى معك.</translation>
    </message>
    <message id="expiry.hours" numerus="yes">
        <source>%n h</source>
        <translation>
            <numerusform>‏%n ساعة</numerusform>
            <numerusform>ساعة واحدة</numerusform>
            <numerusform>ساعتين</numerusform>
            <numerusform>‏%n ساعات</numerusform>
            <numerusform>‏%n ساعة</numerusform>
            <numerusform>‏%n ساعة</numerusform>
        </translation>
    </message>
    <message id="expiry.days" numerus="yes">
        <source>%n d</source>
        <translation>
            <numerusform>‏%n يوم</numerusform>
            <numerusform>يوم واحد</numerusform>
            <numerusform>يومين</numerusform>
            <numerusform>‏%n أيام</numerusform>
            <numerusform>‏%n يومًا</numerusform>
            <numerusform>‏%n يوم</numerusform>
        </translation>
    </message>
    <message id="Send heartbeat">
        <source>Send heartbeat</source>
        <translation>أرسل نبضة قلب</translation>
    </message>
    <message id="Mute or unmute partner">
        <source>Mute or unmute partner</source>
        <translation>كتم صوت الحبيب أو إعادته</translation>
    </message>
    <message id="expiry.mine">
        <source>Your install expires in %1. Refresh it now.</source>
        <translation>تنتهي صلاحية نسختك بعد %1. حدّثها الآن.</translation>
    </message>
    <message id="expiry.partner">
        <source>%1&apos;s install expires in %2.</source>
        <translation>تنتهي صلاحية نسخة %1 بعد %2.</translation>
    </message>
    <message id="expiry.refresh">
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message id="status.offline">
        <source>Offline</source>
        <translation>غير متصل</translation>
    </message>
    <message id="status.connecting">
        <source>Connecting…</source>
        <translation>جارٍ الاتصال…</translation>
    </message>
    <message id="status.waiting">
        <source>Waiting for %1</source>
        <translation>بانتظار %1</translation>
    </message>
    <message id="status.connected">
        <source>Connected</source>
        <translation>متصل</translation>
    </message>
    <message id="onb.share.message">
        <source>Join me on Amarel with the code %1</source>
        <translation>تعال إليّ على Amarel بالرمز %1</translation>
    </message>
    <message id="settings.ptt.off">
        <source>Off</source>
        <translation>متوقف</translation>
    </message>
    <message id="settings.ptt.on">
        <source>On</source>
        <translation>يعمل</translation>
    </message>
    <message id="toast.micDenied">
        <source>Microphone access is off: your partner cannot hear you.</source>
        <translation>الميكروفون غير مسموح له: لا يسمعك الحبيب.</translation>
    </message>
    <message id="toast.badServer">
        <source>The relay address is not valid. Check it in the settings.</source>
        <translation>عنوان المُرحِّل غير صالح. راجعه في الإعدادات.</translation>
    </message>
    <message id="partner.default">
        <source>Partner</source>
        <translation>الحبيب</translation>
    </message>
    <message id="toast.partnerOffline">
        <source>%1 went offline</source>
        <translation>انقطع اتصال %1</translation>
    </message>
    <message id="toast.partnerOnline">
        <source>%1 is online</source>
        <translation>‏%1 على الخط</translation>
    </message>
    <message id="mic.wide">
        <source>Wide Spectrum</source>
        <translation>الطيف الواسع</translation>
    </message>
    <message id="mic.voice">
        <source>Voice Isolation</source>
        <translation>عزل الصوت</translation>
    </message>
    <message id="mic.standard">
        <source>Standard</source>
        <translation>عادي</translation>
    </message>
    <message id="toast.pickMode">
        <source>Switch the microphone to %1 in the panel</source>
        <translation>اختر %1 للميكروفون من اللوحة</translation>
    </message>
    <message id="notes.voice">
        <source>Voice note</source>
        <translation>رسالة صوتية</translation>
    </message>
    <message id="toast.notConnected">
        <source>Not connected</source>
        <translation>غير متصل</translation>
    </message>
    <message id="toast.nudge.heartbeat">
        <source>%1 sent you a heartbeat</source>
        <translation>نبضة قلب من %1</translation>
    </message>
    <message id="toast.nudge.hug">
        <source>%1 sent you a hug</source>
        <translation>حضن من %1</translation>
    </message>
    <message id="toast.nudge.kiss">
        <source>%1 sent you a kiss</source>
        <translation>قبلة من %1</translation>
    </message>
    <message id="toast.nudge.pttStart">
        <source>%1 is about to talk</source>
        <translation>‏%1 على وشك الكلام</translation>
    </message>
    <message id="toast.nudge.pttEnd">
        <source>%1 finished talking</source>
        <translation>انتهى كلام %1</translation>
    </message>
    <message id="toast.nudge.partnerStart">
        <source>%1 is talking</source>
        <translation>‏%1 يتكلم</translation>
    </message>
    <message id="toast.nudge.connected">
        <source>%1 is connected</source>
        <translation>‏%1 على الخط</translation>
    </message>
    <message id="toast.nudgeSent">
        <source>Sent</source>
        <translation>أُرسلت</translation>
    </message>
    <message id="together.black.hint">
        <source>Double-tap to wake the screen</source>
        <translation>انقر مرتين لإيقاظ الشاشة</translation>
    </message>
    <message id="notes.title">
        <source>Notes</source>
        <translation>الرسائل</translation>
    </message>
    <message id="touch.title">
        <source>Touch</source>
        <translation>لمسة</translation>
    </message>
    <message id="settings.title">
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message id="info.partnerMuted">
        <source>Speaker off</source>
        <translation>السماعة مطفأة</translation>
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
    <message id="mic.panel.title">
        <source>Microphone mode</source>
        <translation>وضع الميكروفون</translation>
    </message>
    <message id="mode.walkie">
        <source>Walkie</source>
        <translation>لاسلكي</translation>
    </message>
    <message id="mode.together">
        <source>Together</source>
        <translation>معًا</translation>
    </message>
    <message id="notes.empty">
        <source>No notes yet. Write something sweet.</source>
        <translation>لا رسائل بعد. اكتب شيئًا لطيفًا.</translation>
    </message>
    <message id="onb.join.title">
        <source>Enter your partner&apos;s code</source>
        <translation>أدخل رمز الحبيب</translation>
    </message>
    <message id="onb.join">
        <source>Join</source>
        <translation>انضمام</translation>
    </message>
    <message id="onb.back">
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message id="onb.name">
        <source>What should your partner call you?</source>
        <translation>بماذا يناديك الحبيب؟</translation>
    </message>
    <message id="onb.name.ph">
        <source>Your name</source>
        <translation>اسمك</translation>
    </message>
    <message id="onb.server">
        <source>Relay server</source>
        <translation>خادم المُرحِّل</translation>
    </message>
    <message id="onb.create">
        <source>Create a pairing code</source>
        <translation>أنشئ رمز اقتران</translation>
    </message>
    <message id="onb.haveCode">
        <source>I have a code</source>
        <translation>لديّ رمز</translation>
    </message>
    <message id="onb.share.title">
        <source>Your pairing code</source>
        <translation>رمز الاقتران</translation>
    </message>
    <message id="onb.share.hint">
        <source>Send this code to your partner. They choose “I have a code” and type it in.</source>
        <translation>أرسل هذا الرمز إلى الحبيب، ليختار «لديّ رمز» ثم يكتبه.</translation>
    </message>
    <message id="onb.share.button">
        <source>Share the code</source>
        <translation>شارك الرمز</translation>
    </message>
    <message id="onb.share.copied">
        <source>Invitation copied</source>
        <translation>نُسخت الدعوة</translation>
    </message>
    <message id="onb.continue">
        <source>Continue</source>
        <translation>متابعة</translation>
    </message>
    <message id="onb.tagline">
        <source>A private voice link for the two of you</source>
        <translation>صوتكما معًا، لكما وحدكما</translation>
    </message>
    <message id="settings.quality">
        <source>Sound quality</source>
        <translation>جودة الصوت</translation>
    </message>
    <message id="settings.q.eco">
        <source>Eco</source>
        <translation>اقتصادية</translation>
    </message>
    <message id="settings.q.normal">
        <source>Normal</source>
        <translation>عادية</translation>
    </message>
    <message id="settings.q.high">
        <source>High</source>
        <translation>عالية</translation>
    </message>
    <message id="settings.audio">
        <source>Audio</source>
        <translation>الصوت</translation>
    </message>
    <message id="settings.audio.footer">
        <source>Higher quality uses more data. Raw sound skips echo cancelling when you wear headphones.</source>
        <translation>الجودة الأعلى تستهلك بيانات أكثر. الصوت الخام يتخطى إلغاء الصدى حين تضع السماعات.</translation>
    </message>
    <message id="settings.raw">
        <source>Raw sound with headphones</source>
        <translation>صوت خام مع السماعات</translation>
    </message>
    <message id="settings.micPicker">
        <source>Microphone mode…</source>
        <translation>وضع الميكروفون…</translation>
    </message>
    <message id="settings.profile">
        <source>Profile</source>
        <translation>الملف الشخصي</translation>
    </message>
    <message id="settings.code">
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message id="settings.role">
        <source>Role</source>
        <translation>الدور</translation>
    </message>
    <message id="settings.keyringNotice">
        <source>No keyring answered: the pairing secret is kept in a file only you can read.</source>
        <translation>لم تستجب أي سلسلة مفاتيح: سرّ الاقتران محفوظ في ملف لا يقرؤه غيرك.</translation>
    </message>
    <message id="settings.ptt.footer">
        <source>The desktop&apos;s push-to-talk shortcut, when the desktop offers one.</source>
        <translation>اختصار «اضغط للتحدث» في سطح المكتب، إن وُجد.</translation>
    </message>
    <message id="settings.language.footer">
        <source>Amarel follows the language of your desktop.</source>
        <translation>يتبع Amarel لغة سطح المكتب.</translation>
    </message>
    <message id="settings.language">
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message id="settings.unpair">
        <source>Unpair</source>
        <translation>إلغاء الاقتران</translation>
    </message>
    <message id="settings.expires.footer">
        <source>Renew the install before it expires to keep talking.</source>
        <translation>جدّد التثبيت قبل انتهاء صلاحيته لتبقيا على تواصل.</translation>
    </message>
    <message id="settings.version">
        <source>Version</source>
        <translation>الإصدار</translation>
    </message>
    <message id="settings.expires">
        <source>Expires</source>
        <translation>تنتهي في</translation>
    </message>
    <message id="common.done">
        <source>Done</source>
        <translation>تم</translation>
    </message>
    <message id="settings.background">
        <source>Background</source>
        <translation>في الخلفية</translation>
    </message>
    <message id="settings.bg.footer">
        <source>Keeps the link open while the window is closed, so you hear your partner at once.</source>
        <translation>يبقي الاتصال مفتوحًا والنافذة مغلقة، فتسمع الحبيب فورًا.</translation>
    </message>
    <message id="settings.bg">
        <source>Listen in the background</source>
        <translation>استمع في الخلفية</translation>
    </message>
    <message id="settings.server">
        <source>Relay server</source>
        <translation>خادم المُرحِّل</translation>
    </message>
    <message id="settings.server.footer">
        <source>Both of you must use the same relay. A new address is used from the next launch.</source>
        <translation>يجب أن تستخدما المُرحِّل نفسه. يُعتمد العنوان الجديد من التشغيل التالي.</translation>
    </message>
    <message id="together.title">
        <source>Together</source>
        <translation>معًا</translation>
    </message>
    <message id="together.close">
        <source>Close my microphone</source>
        <translation>أغلق الميكروفون</translation>
    </message>
    <message id="together.open">
        <source>Open my microphone</source>
        <translation>افتح الميكروفون</translation>
    </message>
    <message id="together.black">
        <source>Black screen</source>
        <translation>شاشة سوداء</translation>
    </message>
    <message id="touch.heartbeat">
        <source>Heartbeat</source>
        <translation>نبضة قلب</translation>
    </message>
    <message id="touch.hug">
        <source>Hug</source>
        <translation>حضن</translation>
    </message>
    <message id="touch.kiss">
        <source>Kiss</source>
        <translation>قبلة</translation>
    </message>
    <message id="settings.unpair.confirm">
        <source>Unpair from your partner? You will need a new code to talk again.</source>
        <translation>إلغاء الاقتران مع الحبيب؟ ستحتاجان رمزًا جديدًا لتتكلما من جديد.</translation>
    </message>
    <message id="common.cancel">
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message id="walkie.talking">
        <source>Talking…</source>
        <translation>تتكلم الآن…</translation>
    </message>
    <message id="walkie.hold">
        <source>Hold to talk</source>
        <translation>اضغط مطولًا لتتكلم</translation>
    </message>
    <message id="toast.prefsUnreadable">
        <source>Your settings could not be read. Amarel uses defaults until it restarts and leaves the settings file as it is.</source>
        <translation>تعذّرت قراءة إعداداتك. سيستخدم Amarel القيم الافتراضية حتى يُعاد تشغيله، ولن يمسّ ملف الإعدادات.</translation>
    </message>
    <message id="toast.openElsewhere">
        <source>This pairing is open on another device. Close it there to talk here.</source>
        <translation>هذا الاقتران مفتوح على جهاز آخر. أغلقه هناك لتتكلم من هنا.</translation>
    </message>
    <message id="toast.notesNotSaved">
        <source>A received note could not be saved. It is shown until Amarel closes and will be delivered again.</source>
        <translation>تعذّر حفظ رسالة وصلتك. تبقى ظاهرة حتى يُغلق Amarel، ثم تصلك مجددًا.</translation>
    </message>
    <message id="toast.keyringLocked">
        <source>The keyring is locked or not answering. Amarel connects as soon as it can read the pairing secret.</source>
        <translation>سلسلة المفاتيح مقفلة أو لا تستجيب. يتصل Amarel حالما يقرأ سرّ الاقتران.</translation>
    </message>
    <message id="problem.audio">
        <source>The microphone or the speaker could not be started.</source>
        <translation>تعذّر تشغيل الميكروفون أو السماعة.</translation>
    </message>
    <message id="problem.notes">
        <source>Notes could not be saved: check the free space of your disk.</source>
        <translation>تعذّر حفظ الرسائل: تحقّق من المساحة الحرة على القرص.</translation>
    </message>
    <message id="problem.secret">
        <source>The pairing secret could not be stored: pair again once the keyring answers.</source>
        <translation>تعذّر حفظ سرّ الاقتران: اقترنا من جديد حين تستجيب سلسلة المفاتيح.</translation>
    </message>
    <message id="notes.ph">
        <source>Write a note…</source>
        <translation>اكتب رسالة…</translation>
    </message>
    <message id="notes.send">
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message id="notes.speed">
        <source>Voice note speed %1</source>
        <translation>سرعة الرسالة الصوتية %1</translation>
    </message>
    <message id="touch.padHint">
        <source>Hold and move your finger here</source>
        <translation>اضغط هنا وحرّك إصبعك</translation>
    </message>
    <message id="touch.desc">
        <source>Send a touch they can feel. Hold the pad: higher is stronger, further right is sharper.</source>
        <translation>أرسل لمسة يشعر بها. اضغط على اللوحة: الأعلى أقوى، والأبعد يمينًا أحدّ.</translation>
    </message>
    <message id="notes.voiceLen">
        <source>%1 s</source>
        <translation>‏%1 ث</translation>
    </message>
    <message id="toast.cantPlay">
        <source>This voice note cannot be played</source>
        <translation>لا يمكن تشغيل هذه الرسالة الصوتية</translation>
    </message>
    <message id="notes.sending">
        <source>Sending</source>
        <translation>جارٍ الإرسال</translation>
    </message>
    <message id="notes.stored">
        <source>Saved for later</source>
        <translation>محفوظة لوقت لاحق</translation>
    </message>
    <message id="mic.wide.blurb">
        <source>Every sound of the room, as it is</source>
        <translation>كل أصوات المكان كما هي</translation>
    </message>
    <message id="mic.voice.blurb">
        <source>Your voice only, the room left out</source>
        <translation>صوتك وحده، بلا ضجيج المكان</translation>
    </message>
    <message id="mic.standard.blurb">
        <source>The usual voice processing</source>
        <translation>معالجة الصوت المعتادة</translation>
    </message>
    <message id="mic.partner">
        <source>%1 uses %2</source>
        <translation>لدى %1: %2</translation>
    </message>
    <message id="mic.mismatch">
        <source>The system uses %1, not %2: change it</source>
        <translation>النظام يستخدم %1 لا %2: غيّره</translation>
    </message>
    <message id="settings.headsetTalk.unavailable">
        <source>The desktop offers no media player service; the headset button stays with other players.</source>
        <translation>لا يوفّر سطح المكتب خدمة مشغّل وسائط، فيبقى زر السماعة للمشغّلات الأخرى.</translation>
    </message>
    <message id="settings.headsetTalk">
        <source>Headset button talks</source>
        <translation>زر السماعة للكلام</translation>
    </message>
    <message id="settings.startAtLogin">
        <source>Start at login</source>
        <translation>التشغيل عند الدخول</translation>
    </message>
    <message id="walkie.recording">
        <source>Recording a note…</source>
        <translation>جارٍ تسجيل رسالة…</translation>
    </message>
    <message id="walkie.lockedTap">
        <source>Tap to unlock</source>
        <translation>انقر لفك القفل</translation>
    </message>
    <message id="together.desc">
        <source>Both microphones stay open, like sitting side by side.</source>
        <translation>يبقى الميكروفونان مفتوحين، كأنكما جالسان جنبًا إلى جنب.</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>أنت</translation>
    </message>
    <message id="together.me.off">
        <source>Your microphone is closed</source>
        <translation>ميكروفونك مغلق</translation>
    </message>
    <message id="together.me.silence">
        <source>Quiet: saving battery</source>
        <translation>هدوء: توفير للبطارية</translation>
    </message>
    <message id="together.me.on">
        <source>Your microphone is open (%1)</source>
        <translation>ميكروفونك مفتوح (%1)</translation>
    </message>
    <message id="together.partner.on">
        <source>%1&apos;s microphone is open</source>
        <translation>ميكروفون %1 مفتوح</translation>
    </message>
    <message id="together.partner.off">
        <source>%1&apos;s microphone is closed</source>
        <translation>ميكروفون %1 مغلق</translation>
    </message>
    <message id="together.smart">
        <source>Smart saving</source>
        <translation>توفير ذكي</translation>
    </message>
    <message id="together.smart.wideOff">
        <source>Off with Wide Spectrum, which keeps every sound</source>
        <translation>متوقف مع الطيف الواسع الذي يحفظ كل صوت</translation>
    </message>
    <message id="together.smart.desc">
        <source>Sends nothing while you are quiet, to save battery</source>
        <translation>لا يرسل شيئًا حين تصمت، توفيرًا للبطارية</translation>
    </message>
    <message id="common.speaker">
        <source>Speaker</source>
        <translation>السماعة</translation>
    </message>
    <message id="together.lockTip">
        <source>Tip: the black screen keeps the line open while saving power.</source>
        <translation>نصيحة: الشاشة السوداء تبقي الخط مفتوحًا وتوفّر الطاقة.</translation>
    </message>
    <message id="walkie.partnerTalking">
        <source>%1 is talking</source>
        <translation>‏%1 يتكلم</translation>
    </message>
    <message id="walkie.willQueue">
        <source>%1 gets what you say as a voice note</source>
        <translation>سيصل كلامك إلى %1 رسالةً صوتية</translation>
    </message>
    <message id="walkie.backgroundHint">
        <source>Heard right away, even with the app in the background</source>
        <translation>يُسمع فورًا، حتى والتطبيق في الخلفية</translation>
    </message>
    <message id="walkie.partnerMuted">
        <source>%1 has muted the speaker: you are not heard now</source>
        <translation>سماعة %1 مطفأة: لا أحد يسمعك الآن</translation>
    </message>
    <message id="walkie.lock">
        <source>Lock</source>
        <translation>قفل</translation>
    </message>
    <message id="walkie.heart">
        <source>Heart</source>
        <translation>قلب</translation>
    </message>
    <message id="header.encrypted">
        <source>Encrypted</source>
        <translation>مشفّر</translation>
    </message>
    <message id="settings.e2e">
        <source>Encryption</source>
        <translation>التشفير</translation>
    </message>
    <message id="settings.e2e.waiting">
        <source>Encryption starts once both of you have been online together.</source>
        <translation>يبدأ التشفير بعد أن تكونا متصلين معًا.</translation>
    </message>
    <message id="settings.e2e.footer">
        <source>Read the safety number to each other. If both match, only the two of you can read what you send.</source>
        <translation>اقرآ رقم الأمان لبعضكما. إن تطابقا، فلا يقرأ ما ترسلانه غيركما.</translation>
    </message>
    <message id="settings.e2e.on">
        <source>On</source>
        <translation>يعمل</translation>
    </message>
    <message id="settings.e2e.keyChanged">
        <source>Key changed</source>
        <translation>تغيّر المفتاح</translation>
    </message>
    <message id="settings.e2e.off">
        <source>Off</source>
        <translation>متوقف</translation>
    </message>
    <message id="settings.e2e.safety">
        <source>Safety number</source>
        <translation>رقم الأمان</translation>
    </message>
    <message id="settings.e2e.trust">
        <source>Trust the new key</source>
        <translation>ثق بالمفتاح الجديد</translation>
    </message>
    <message id="settings.e2e.sendClear">
        <source>Send unencrypted</source>
        <translation>أرسل دون تشفير</translation>
    </message>
    <message id="toast.encryptionStopped">
        <source>%1 stopped encrypting. Nothing is sent until you allow sending unencrypted in the settings.</source>
        <translation>توقّف التشفير لدى %1. لن يُرسل شيء حتى تسمح بالإرسال دون تشفير في الإعدادات.</translation>
    </message>
    <message id="toast.partnerKeyChanged">
        <source>%1&apos;s security key changed. Compare the safety number in the settings.</source>
        <translation>تغيّر مفتاح الأمان لدى %1. قارنا رقم الأمان في الإعدادات.</translation>
    </message>
    <message id="problem.partnerKeyChanged">
        <source>Your partner&apos;s security key changed. Compare the safety number before you trust it.</source>
        <translation>تغيّر مفتاح الأمان لدى الحبيب. قارنا رقم الأمان قبل أن تثق به.</translation>
    </message>
    <message id="problem.encryptionStopped">
        <source>Your partner stopped encrypting. Notes wait until you allow sending them unencrypted.</source>
        <translation>توقّف التشفير لدى الحبيب. تنتظر الرسائل حتى تسمح بإرسالها دون تشفير.</translation>
    </message>
    <message id="settings.e2e.status">
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message id="sheet.close">
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message id="link.retry">
        <source>Retry now</source>
        <translation>أعد المحاولة الآن</translation>
    </message>
    <message id="onb.join.noCode">
        <source>No code in what you pasted. A code looks like ABCD-2345.</source>
        <translation>لا رمز فيما لصقته. الرمز يبدو هكذا: ABCD-2345.</translation>
    </message>
    <message id="pairing.ended">
        <source>%1 ended the pairing on their side. Your notes stay here until you unpair.</source>
        <translation>انتهى الاقتران من جهة %1. تبقى رسائلك هنا حتى تلغي الاقتران.</translation>
    </message>
    <message id="pairing.unanswered">
        <source>No one has opened this code yet: check it with your partner.</source>
        <translation>لم يفتح أحد هذا الرمز بعد: تحقّقا منه معًا.</translation>
    </message>
    <message id="settings.quit">
        <source>Quit Amarel</source>
        <translation>أغلق Amarel</translation>
    </message>
    <message id="notify.background.title">
        <source>Amarel keeps listening</source>
        <translation>‏Amarel ما زال يستمع</translation>
    </message>
    <message id="notify.background.body">
        <source>%1 can still reach you. To quit, press Ctrl+Q in the window or use Quit in the settings.</source>
        <translation>ما زال بإمكان %1 الوصول إليك. للخروج اضغط Ctrl+Q في النافذة أو اختر الإغلاق في الإعدادات.</translation>
    </message>
    <message id="toast.pairingEnded">
        <source>%1 ended the pairing</source>
        <translation>انتهى الاقتران من جهة %1</translation>
    </message>
    <message id="server.invalid">
        <source>This is not a relay address. It looks like wss://relay.example.org</source>
        <translation>هذا ليس عنوان مُرحِّل. يبدو العنوان هكذا: wss://relay.example.org</translation>
    </message>
    <message id="server.missing">
        <source>Enter the address of a relay server. Both of you must use the same one.</source>
        <translation>أدخل عنوان خادم مُرحِّل. يجب أن تستخدما الخادم نفسه.</translation>
    </message>
    <message id="server.scheme">
        <source>A relay address begins with wss:// (or ws:// on this computer or your home network).</source>
        <translation>يبدأ عنوان المُرحِّل بـ wss://‏ (أو ws://‏ على هذا الحاسوب أو في شبكة المنزل).</translation>
    </message>
    <message id="server.plain">
        <source>Unencrypted ws:// is only for this computer or your home network: use wss://%1</source>
        <translation>‏ws://‏ غير المشفّر لهذا الحاسوب أو شبكة المنزل فقط: استخدم wss://%1</translation>
    </message>
    <message id="link.offline">
        <source>No network. Amarel connects as soon as the network is back.</source>
        <translation>لا توجد شبكة. يتصل Amarel حين تعود.</translation>
    </message>
    <message id="link.tls">
        <source>The secure connection to %1 failed: its certificate is not trusted.</source>
        <translation>فشل الاتصال الآمن بـ %1: شهادته غير موثوقة.</translation>
    </message>
    <message id="link.unreachable">
        <source>Cannot reach the relay at %1. Check the address and that it is running.</source>
        <translation>تعذّر الوصول إلى المُرحِّل على %1. تحقّق من العنوان ومن أنه يعمل.</translation>
    </message>
    <message id="link.refused403">
        <source>The relay refused this device (403): another device holds its place in this pairing. Pair again to talk from here.</source>
        <translation>رفض المُرحِّل هذا الجهاز (403): جهاز آخر يشغل مكانه في هذا الاقتران. اقترنا من جديد لتتكلم من هنا.</translation>
    </message>
    <message id="link.busy">
        <source>The relay is busy (%1). Amarel tries again shortly.</source>
        <translation>المُرحِّل مشغول (%1). سيحاول Amarel مجددًا بعد قليل.</translation>
    </message>
    <message id="link.notRelay">
        <source>This server has no relay rooms (404): check the relay address.</source>
        <translation>لا غرف مُرحِّل على هذا الخادم (404): راجع عنوان المُرحِّل.</translation>
    </message>
    <message id="link.refused">
        <source>The relay refused the connection (HTTP %1).</source>
        <translation>رفض المُرحِّل الاتصال (HTTP %1).</translation>
    </message>
    <message id="toast.noMicrophone">
        <source>No microphone available: the sound server is not running or has no input.</source>
        <translation>لا ميكروفون متاح: خادم الصوت متوقف أو بلا مدخل.</translation>
    </message>
    <message id="onb.server.builtIn">
        <source>This build comes with the relay %1. Both of you must use the same one.</source>
        <translation>هذه النسخة تأتي بالمُرحِّل %1. يجب أن تستخدما المُرحِّل نفسه.</translation>
    </message>
    <message id="onb.server.needed">
        <source>Amarel talks through a relay server: enter its address. Both of you must use the same one.</source>
        <translation>يعمل Amarel عبر خادم مُرحِّل: أدخل عنوانه. يجب أن تستخدما الخادم نفسه.</translation>
    </message>
    <message id="notes.overflow">
        <source>Too long for one note: Send sends the first part and keeps the rest here.</source>
        <translation>أطول من رسالة واحدة: «إرسال» يرسل الجزء الأول ويبقي الباقي هنا.</translation>
    </message>
    <message id="notes.copy">
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message id="settings.e2e.newSafety">
        <source>Safety number of the new key</source>
        <translation>رقم الأمان للمفتاح الجديد</translation>
    </message>
    <message id="settings.e2e.trust.confirm">
        <source>Trust the new key only if %1&apos;s device shows this same safety number:</source>
        <translation>لا تثق بالمفتاح الجديد إلا إذا أظهر جهاز %1 رقم الأمان نفسه:</translation>
    </message>
    <message id="settings.e2e.trust.yes">
        <source>The numbers match: trust</source>
        <translation>الرقمان متطابقان: ثق</translation>
    </message>
    <message id="pairing.savingSecret">
        <source>Saving the pairing to your keyring… If it asks for a password, answer it there.</source>
        <translation>جارٍ حفظ الاقتران في سلسلة المفاتيح… إن طلبت كلمة مرور فأدخلها هناك.</translation>
    </message>
    <message id="notes.keptFromTalk">
        <source>Kept from live talk</source>
        <translation>محفوظة من الحديث المباشر</translation>
    </message>
    <message id="toast.cantReplay">
        <source>What was said cannot be played now</source>
        <translation>لا يمكن إعادة الاستماع الآن</translation>
    </message>
    <message id="toast.nothingToKeep">
        <source>There is no talk to keep</source>
        <translation>لا يوجد حديث لحفظه</translation>
    </message>
    <message id="toast.keptAsNote">
        <source>Kept as a voice note</source>
        <translation>حُفظت رسالة صوتية</translation>
    </message>
    <message id="walkie.replayJustNow">
        <source>%1 s · just now</source>
        <translation>‏%1 ث · الآن</translation>
    </message>
    <message id="walkie.replayMinutes">
        <source>%1 s · %2 min ago</source>
        <translation>‏%1 ث · قبل %2 د</translation>
    </message>
    <message id="walkie.replayHours">
        <source>%1 s · %2 h ago</source>
        <translation>‏%1 ث · قبل %2 س</translation>
    </message>
    <message id="walkie.replayStop">
        <source>Stop</source>
        <translation>إيقاف</translation>
    </message>
    <message id="walkie.replay">
        <source>Replay</source>
        <translation>أعد الاستماع</translation>
    </message>
    <message id="walkie.keepAsNote">
        <source>Keep as note</source>
        <translation>احفظها رسالة صوتية</translation>
    </message>
    <message id="a11y.touchPad">
        <source>Touch pad</source>
        <translation>لوحة اللمس</translation>
    </message>
    <message id="a11y.voiceNote">
        <source>voice note, %1 seconds</source>
        <translation>رسالة صوتية، %1 ثانية</translation>
    </message>
    <message id="a11y.noteSending">
        <source>sending</source>
        <translation>جارٍ الإرسال</translation>
    </message>
    <message id="a11y.noteStored">
        <source>saved for later</source>
        <translation>محفوظة لوقت لاحق</translation>
    </message>
    <message id="a11y.noteDelivered">
        <source>delivered</source>
        <translation>تم التسليم</translation>
    </message>
    <message id="a11y.note">
        <source>%1, %2: %3</source>
        <translation>‏%1، %2: %3</translation>
    </message>
    <message id="a11y.noteWithState">
        <source>%1, %2, %3: %4</source>
        <translation>‏%1، %2، %3: %4</translation>
    </message>
    <message id="a11y.partnerStopped">
        <source>%1 stopped talking</source>
        <translation>توقف %1 عن الكلام</translation>
    </message>
    <message id="a11y.noteArrived">
        <source>New note: %1</source>
        <translation>رسالة جديدة: %1</translation>
    </message>
    <message id="a11y.padKeys">
        <source>Arrow keys: up and down for strength, left and right for sharpness; Enter starts and stops</source>
        <translation>الأسهم: أعلى وأسفل للقوة، يمين ويسار للحدة؛ Enter للبدء والإيقاف</translation>
    </message>
    <message id="a11y.padValues">
        <source>Strength %1 %, sharpness %2 %</source>
        <translation>القوة %1٪، الحدة %2٪</translation>
    </message>
</context>
</TS>

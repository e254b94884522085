<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name></name>
    <message id="expiry.notif.title">
        <source>Amarel expires soon</source>
        <translation>Amarel caduca pronto</translation>
    </message>
    <message id="expiry.notif.body">
        <source>Open your installer and refresh Amarel to keep it working.</source>
        <translation>Abre tu instalador y renueva Amarel para que siga funcionando.</translation>
    </message>
    <message id="expiry.hours" numerus="yes">
        <source>%n h</source>
        <translation>
            <numerusform>%n h</numerusform>
            <numerusform>%n h</numerusform>
        </translation>
    </message>
    <message id="expiry.days" numerus="yes">
        <source>%n d</source>
        <translation>
            <numerusform>%n d</numerusform>
            <numerusform>%n d</numerusform>
        </translation>
    </message>
    <message id="Send heartbeat">
        <source>Send heartbeat</source>
        <translation>Enviar un latido</translation>
    </message>
    <message id="Mute or unmute partner">
        <source>Mute or unmute partner</source>
        <translation>Silenciar o activar el sonido de tu pareja</translation>
    </message>
    <message id="expiry.mine">
        <source>Your install expires in %1. Refresh it now.</source>
        <translation>Tu instalación caduca en %1. Renuévala ahora.</translation>
    </message>
    <message id="expiry.partner">
        <source>%1&apos;s install expires in %2.</source>
        <translation>La instalación de %1 caduca en %2.</translation>
    </message>
    <message id="expiry.refresh">
        <source>Refresh</source>
        <translation>Renovar</translation>
    </message>
    <message id="status.offline">
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message id="status.connecting">
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message id="status.waiting">
        <source>Waiting for %1</source>
        <translation>Esperando a %1</translation>
    </message>
    <message id="status.connected">
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message id="onb.share.message">
        <source>Join me on Amarel with the code %1</source>
        <translation>Conéctate conmigo en Amarel con el código %1</translation>
    </message>
    <message id="settings.ptt.off">
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message id="settings.ptt.on">
        <source>On</source>
        <translation>Activado</translation>
    </message>
    <message id="toast.micDenied">
        <source>Microphone access is off: your partner cannot hear you.</source>
        <translation>El acceso al micrófono está desactivado: tu pareja no puede oírte.</translation>
    </message>
    <message id="toast.badServer">
        <source>The relay address is not valid. Check it in the settings.</source>
        <translation>La dirección del servidor de retransmisión no es válida. Revísala en los ajustes.</translation>
    </message>
    <message id="partner.default">
        <source>Partner</source>
        <translation>Mi amor</translation>
    </message>
    <message id="toast.partnerOffline">
        <source>%1 went offline</source>
        <translation>%1 se desconectó</translation>
    </message>
    <message id="toast.partnerOnline">
        <source>%1 is online</source>
        <translation>%1 está en línea</translation>
    </message>
    <message id="mic.wide">
        <source>Wide Spectrum</source>
        <translation>Espectro amplio</translation>
    </message>
    <message id="mic.voice">
        <source>Voice Isolation</source>
        <translation>Aislamiento de voz</translation>
    </message>
    <message id="mic.standard">
        <source>Standard</source>
        <translation>Estándar</translation>
    </message>
    <message id="toast.pickMode">
        <source>Switch the microphone to %1 in the panel</source>
        <translation>Cambia el micrófono a %1 en el panel</translation>
    </message>
    <message id="notes.voice">
        <source>Voice note</source>
        <translation>Nota de voz</translation>
    </message>
    <message id="toast.notConnected">
        <source>Not connected</source>
        <translation>Sin conexión</translation>
    </message>
    <message id="toast.nudge.heartbeat">
        <source>%1 sent you a heartbeat</source>
        <translation>%1 te envió un latido</translation>
    </message>
    <message id="toast.nudge.hug">
        <source>%1 sent you a hug</source>
        <translation>%1 te envió un abrazo</translation>
    </message>
    <message id="toast.nudge.kiss">
        <source>%1 sent you a kiss</source>
        <translation>%1 te envió un beso</translation>
    </message>
    <message id="toast.nudge.pttStart">
        <source>%1 is about to talk</source>
        <translation>%1 va a hablarte</translation>
    </message>
    <message id="toast.nudge.pttEnd">
        <source>%1 finished talking</source>
        <translation>%1 terminó de hablar</translation>
    </message>
    <message id="toast.nudge.partnerStart">
        <source>%1 is talking</source>
        <translation>%1 te está hablando</translation>
    </message>
    <message id="toast.nudge.connected">
        <source>%1 is connected</source>
        <translation>%1 se conectó</translation>
    </message>
    <message id="toast.nudgeSent">
        <source>Sent</source>
        <translation>Enviado</translation>
    </message>
    <message id="together.black.hint">
        <source>Double-tap to wake the screen</source>
        <translation>Toca dos veces para activar la pantalla</translation>
    </message>
    <message id="notes.title">
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message id="touch.title">
        <source>Touch</source>
        <translation>Toque</translation>
    </message>
    <message id="settings.title">
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message id="info.partnerMuted">
        <source>Speaker off</source>
        <translation>Altavoz apagado</translation>
    </message>
    <message id="mic.wide.short">
        <source>Wide</source>
        <translation>Amplio</translation>
    </message>
    <message id="mic.voice.short">
        <source>Voice</source>
        <translation>Voz</translation>
    </message>
    <message id="mic.standard.short">
        <source>Standard</source>
        <translation>Estándar</translation>
    </message>
    <message id="mic.panel.title">
        <source>Microphone mode</source>
        <translation>Modo del micrófono</translation>
    </message>
    <message id="mode.walkie">
        <source>Walkie</source>
        <translation>Walkie</translation>
    </message>
    <message id="mode.together">
        <source>Together</source>
        <translation>Juntos</translation>
    </message>
    <message id="notes.empty">
        <source>No notes yet. Write something sweet.</source>
        <translation>Aún no hay notas. Escribe algo bonito.</translation>
    </message>
    <message id="onb.join.title">
        <source>Enter your partner&apos;s code</source>
        <translation>Escribe el código de tu pareja</translation>
    </message>
    <message id="onb.join">
        <source>Join</source>
        <translation>Unirme</translation>
    </message>
    <message id="onb.back">
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message id="onb.name">
        <source>What should your partner call you?</source>
        <translation>¿Cómo quieres que te llame tu pareja?</translation>
    </message>
    <message id="onb.name.ph">
        <source>Your name</source>
        <translation>Tu nombre</translation>
    </message>
    <message id="onb.server">
        <source>Relay server</source>
        <translation>Servidor de retransmisión</translation>
    </message>
    <message id="onb.create">
        <source>Create a pairing code</source>
        <translation>Crear un código de vinculación</translation>
    </message>
    <message id="onb.haveCode">
        <source>I have a code</source>
        <translation>Tengo un código</translation>
    </message>
    <message id="onb.share.title">
        <source>Your pairing code</source>
        <translation>Tu código de vinculación</translation>
    </message>
    <message id="onb.share.hint">
        <source>Send this code to your partner. They choose “I have a code” and type it in.</source>
        <translation>Envía este código a tu pareja. Solo tiene que elegir «Tengo un código» y escribirlo.</translation>
    </message>
    <message id="onb.share.button">
        <source>Share the code</source>
        <translation>Compartir el código</translation>
    </message>
    <message id="onb.share.copied">
        <source>Invitation copied</source>
        <translation>Invitación copiada</translation>
    </message>
    <message id="onb.continue">
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="onb.tagline">
        <source>A private voice link for the two of you</source>
        <translation>Un canal de voz privado solo para los dos</translation>
    </message>
    <message id="settings.quality">
        <source>Sound quality</source>
        <translation>Calidad del sonido</translation>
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
        <translation>Alta</translation>
    </message>
    <message id="settings.audio">
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message id="settings.audio.footer">
        <source>Higher quality uses more data. Raw sound skips echo cancelling when you wear headphones.</source>
        <translation>Más calidad consume más datos. El sonido puro omite la cancelación de eco cuando usas auriculares.</translation>
    </message>
    <message id="settings.raw">
        <source>Raw sound with headphones</source>
        <translation>Sonido puro con auriculares</translation>
    </message>
    <message id="settings.micPicker">
        <source>Microphone mode…</source>
        <translation>Modo del micrófono…</translation>
    </message>
    <message id="settings.profile">
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message id="settings.code">
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message id="settings.role">
        <source>Role</source>
        <translation>Rol</translation>
    </message>
    <message id="settings.keyringNotice">
        <source>No keyring answered: the pairing secret is kept in a file only you can read.</source>
        <translation>Ningún llavero respondió: el secreto de vinculación se guarda en un archivo que solo tú puedes leer.</translation>
    </message>
    <message id="settings.ptt.footer">
        <source>The desktop&apos;s push-to-talk shortcut, when the desktop offers one.</source>
        <translation>El atajo push-to-talk del entorno de escritorio, si lo ofrece.</translation>
    </message>
    <message id="settings.language.footer">
        <source>Amarel follows the language of your desktop.</source>
        <translation>Amarel usa el idioma de tu escritorio.</translation>
    </message>
    <message id="settings.language">
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message id="settings.unpair">
        <source>Unpair</source>
        <translation>Desvincular</translation>
    </message>
    <message id="settings.expires.footer">
        <source>Renew the install before it expires to keep talking.</source>
        <translation>Renueva la instalación antes de que caduque para seguir hablando.</translation>
    </message>
    <message id="settings.version">
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message id="settings.expires">
        <source>Expires</source>
        <translation>Caducidad</translation>
    </message>
    <message id="common.done">
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message id="settings.background">
        <source>Background</source>
        <translation>Segundo plano</translation>
    </message>
    <message id="settings.bg.footer">
        <source>Keeps the link open while the window is closed, so you hear your partner at once.</source>
        <translation>Mantiene la conexión abierta con la ventana cerrada, para que oigas a tu pareja al instante.</translation>
    </message>
    <message id="settings.bg">
        <source>Listen in the background</source>
        <translation>Escuchar en segundo plano</translation>
    </message>
    <message id="settings.server">
        <source>Relay server</source>
        <translation>Servidor de retransmisión</translation>
    </message>
    <message id="settings.server.footer">
        <source>Both of you must use the same relay. A new address is used from the next launch.</source>
        <translation>Los dos dispositivos deben usar el mismo servidor. Una dirección nueva se aplica desde el próximo inicio.</translation>
    </message>
    <message id="together.title">
        <source>Together</source>
        <translation>Juntos</translation>
    </message>
    <message id="together.close">
        <source>Close my microphone</source>
        <translation>Cerrar mi micrófono</translation>
    </message>
    <message id="together.open">
        <source>Open my microphone</source>
        <translation>Abrir mi micrófono</translation>
    </message>
    <message id="together.black">
        <source>Black screen</source>
        <translation>Pantalla negra</translation>
    </message>
    <message id="touch.heartbeat">
        <source>Heartbeat</source>
        <translation>Latido</translation>
    </message>
    <message id="touch.hug">
        <source>Hug</source>
        <translation>Abrazo</translation>
    </message>
    <message id="touch.kiss">
        <source>Kiss</source>
        <translation>Beso</translation>
    </message>
    <message id="settings.unpair.confirm">
        <source>Unpair from your partner? You will need a new code to talk again.</source>
        <translation>¿Desvincularte de tu pareja? Necesitarás un código nuevo para volver a hablar.</translation>
    </message>
    <message id="common.cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="walkie.talking">
        <source>Talking…</source>
        <translation>Hablando…</translation>
    </message>
    <message id="walkie.hold">
        <source>Hold to talk</source>
        <translation>Mantén pulsado para hablar</translation>
    </message>
    <message id="toast.prefsUnreadable">
        <source>Your settings could not be read. Amarel uses defaults until it restarts and leaves the settings file as it is.</source>
        <translation>No se pudieron leer tus ajustes. Amarel usa los valores predeterminados hasta que se reinicie y no toca el archivo de ajustes.</translation>
    </message>
    <message id="toast.openElsewhere">
        <source>This pairing is open on another device. Close it there to talk here.</source>
        <translation>Esta vinculación está abierta en otro dispositivo. Ciérrala allí para hablar desde aquí.</translation>
    </message>
    <message id="toast.notesNotSaved">
        <source>A received note could not be saved. It is shown until Amarel closes and will be delivered again.</source>
        <translation>No se pudo guardar una nota recibida. Se muestra hasta que Amarel se cierre y se volverá a entregar.</translation>
    </message>
    <message id="toast.keyringLocked">
        <source>The keyring is locked or not answering. Amarel connects as soon as it can read the pairing secret.</source>
        <translation>El llavero está bloqueado o no responde. Amarel se conectará en cuanto pueda leer el secreto de vinculación.</translation>
    </message>
    <message id="problem.audio">
        <source>The microphone or the speaker could not be started.</source>
        <translation>No se pudo iniciar el micrófono o el altavoz.</translation>
    </message>
    <message id="problem.notes">
        <source>Notes could not be saved: check the free space of your disk.</source>
        <translation>No se pudieron guardar las notas: revisa el espacio libre del disco.</translation>
    </message>
    <message id="problem.secret">
        <source>The pairing secret could not be stored: pair again once the keyring answers.</source>
        <translation>No se pudo guardar el secreto de vinculación: vuelve a vincular cuando el llavero responda.</translation>
    </message>
    <message id="notes.ph">
        <source>Write a note…</source>
        <translation>Escribe una nota…</translation>
    </message>
    <message id="notes.send">
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message id="notes.speed">
        <source>Voice note speed %1</source>
        <translation>Velocidad de la nota de voz: %1</translation>
    </message>
    <message id="touch.padHint">
        <source>Hold and move your finger here</source>
        <translation>Mantén el dedo aquí y muévelo</translation>
    </message>
    <message id="touch.desc">
        <source>Send a touch they can feel. Hold the pad: higher is stronger, further right is sharper.</source>
        <translation>Envía un toque que se pueda sentir. Mantén el dedo en el panel: más arriba es más fuerte; más a la derecha, más nítido.</translation>
    </message>
    <message id="notes.voiceLen">
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message id="toast.cantPlay">
        <source>This voice note cannot be played</source>
        <translation>No se puede reproducir esta nota de voz</translation>
    </message>
    <message id="notes.sending">
        <source>Sending</source>
        <translation>Enviando</translation>
    </message>
    <message id="notes.stored">
        <source>Saved for later</source>
        <translation>Guardada para más tarde</translation>
    </message>
    <message id="mic.wide.blurb">
        <source>Every sound of the room, as it is</source>
        <translation>Todos los sonidos de la habitación, tal cual</translation>
    </message>
    <message id="mic.voice.blurb">
        <source>Your voice only, the room left out</source>
        <translation>Solo tu voz, sin el ruido de la habitación</translation>
    </message>
    <message id="mic.standard.blurb">
        <source>The usual voice processing</source>
        <translation>El procesamiento de voz habitual</translation>
    </message>
    <message id="mic.partner">
        <source>%1 uses %2</source>
        <translation>%1 usa %2</translation>
    </message>
    <message id="mic.mismatch">
        <source>The system uses %1, not %2: change it</source>
        <translation>El sistema usa %1, no %2: cámbialo</translation>
    </message>
    <message id="settings.headsetTalk.unavailable">
        <source>The desktop offers no media player service; the headset button stays with other players.</source>
        <translation>El entorno de escritorio no ofrece ningún servicio de reproductor multimedia; el botón de los auriculares sigue en manos de los demás reproductores.</translation>
    </message>
    <message id="settings.headsetTalk">
        <source>Headset button talks</source>
        <translation>Hablar con el botón de los auriculares</translation>
    </message>
    <message id="settings.startAtLogin">
        <source>Start at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message id="walkie.recording">
        <source>Recording a note…</source>
        <translation>Grabando una nota…</translation>
    </message>
    <message id="walkie.lockedTap">
        <source>Tap to unlock</source>
        <translation>Toca para desbloquear</translation>
    </message>
    <message id="together.desc">
        <source>Both microphones stay open, like sitting side by side.</source>
        <translation>Los dos micrófonos quedan abiertos: es como estar sentados uno al lado del otro.</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>Tú</translation>
    </message>
    <message id="together.me.off">
        <source>Your microphone is closed</source>
        <translation>Tu micrófono está cerrado</translation>
    </message>
    <message id="together.me.silence">
        <source>Quiet: saving battery</source>
        <translation>Silencio: ahorrando batería</translation>
    </message>
    <message id="together.me.on">
        <source>Your microphone is open (%1)</source>
        <translation>Tu micrófono está abierto (%1)</translation>
    </message>
    <message id="together.partner.on">
        <source>%1&apos;s microphone is open</source>
        <translation>El micrófono de %1 está abierto</translation>
    </message>
    <message id="together.partner.off">
        <source>%1&apos;s microphone is closed</source>
        <translation>El micrófono de %1 está cerrado</translation>
    </message>
    <message id="together.smart">
        <source>Smart saving</source>
        <translation>Ahorro inteligente</translation>
    </message>
    <message id="together.smart.wideOff">
        <source>Off with Wide Spectrum, which keeps every sound</source>
        <translation>Desactivado con Espectro amplio, que conserva todos los sonidos</translation>
    </message>
    <message id="together.smart.desc">
        <source>Sends nothing while you are quiet, to save battery</source>
        <translation>No envía nada mientras estás en silencio, para ahorrar batería</translation>
    </message>
    <message id="common.speaker">
        <source>Speaker</source>
        <translation>Altavoz</translation>
    </message>
    <message id="together.lockTip">
        <source>Tip: the black screen keeps the line open while saving power.</source>
        <translation>Consejo: la pantalla negra mantiene la línea abierta y ahorra energía.</translation>
    </message>
    <message id="walkie.partnerTalking">
        <source>%1 is talking</source>
        <translation>%1 te está hablando</translation>
    </message>
    <message id="walkie.willQueue">
        <source>%1 gets what you say as a voice note</source>
        <translation>%1 recibirá lo que digas como nota de voz</translation>
    </message>
    <message id="walkie.backgroundHint">
        <source>Heard right away, even with the app in the background</source>
        <translation>Se te oye al instante, aunque la app esté en segundo plano</translation>
    </message>
    <message id="walkie.partnerMuted">
        <source>%1 has muted the speaker: you are not heard now</source>
        <translation>%1 silenció el altavoz: ahora no te oye</translation>
    </message>
    <message id="walkie.lock">
        <source>Lock</source>
        <translation>Bloquear</translation>
    </message>
    <message id="walkie.heart">
        <source>Heart</source>
        <translation>Corazón</translation>
    </message>
    <message id="header.encrypted">
        <source>Encrypted</source>
        <translation>Cifrado</translation>
    </message>
    <message id="settings.e2e">
        <source>Encryption</source>
        <translation>Cifrado</translation>
    </message>
    <message id="settings.e2e.waiting">
        <source>Encryption starts once both of you have been online together.</source>
        <translation>El cifrado empieza en cuanto los dos hayan estado conectados a la vez.</translation>
    </message>
    <message id="settings.e2e.footer">
        <source>Read the safety number to each other. If both match, only the two of you can read what you send.</source>
        <translation>Lee el número de seguridad en voz alta con tu pareja. Si coincide en los dos dispositivos, nadie más puede leer lo que se envía.</translation>
    </message>
    <message id="settings.e2e.on">
        <source>On</source>
        <translation>Activado</translation>
    </message>
    <message id="settings.e2e.keyChanged">
        <source>Key changed</source>
        <translation>Clave cambiada</translation>
    </message>
    <message id="settings.e2e.off">
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message id="settings.e2e.safety">
        <source>Safety number</source>
        <translation>Número de seguridad</translation>
    </message>
    <message id="settings.e2e.trust">
        <source>Trust the new key</source>
        <translation>Confiar en la nueva clave</translation>
    </message>
    <message id="settings.e2e.sendClear">
        <source>Send unencrypted</source>
        <translation>Enviar sin cifrar</translation>
    </message>
    <message id="toast.encryptionStopped">
        <source>%1 stopped encrypting. Nothing is sent until you allow sending unencrypted in the settings.</source>
        <translation>%1 dejó de cifrar. No se envía nada hasta que permitas enviar sin cifrar en los ajustes.</translation>
    </message>
    <message id="toast.partnerKeyChanged">
        <source>%1&apos;s security key changed. Compare the safety number in the settings.</source>
        <translation>La clave de seguridad de %1 cambió. Compara el número de seguridad en los ajustes.</translation>
    </message>
    <message id="problem.partnerKeyChanged">
        <source>Your partner&apos;s security key changed. Compare the safety number before you trust it.</source>
        <translation>La clave de seguridad de tu pareja cambió. Compara el número de seguridad antes de confiar en ella.</translation>
    </message>
    <message id="problem.encryptionStopped">
        <source>Your partner stopped encrypting. Notes wait until you allow sending them unencrypted.</source>
        <translation>Tu pareja dejó de cifrar. Las notas esperan hasta que permitas enviarlas sin cifrar.</translation>
    </message>
    <message id="settings.e2e.status">
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message id="sheet.close">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="link.retry">
        <source>Retry now</source>
        <translation>Reintentar</translation>
    </message>
    <message id="onb.join.noCode">
        <source>No code in what you pasted. A code looks like ABCD-2345.</source>
        <translation>No hay ningún código en el texto pegado. Ejemplo de código: ABCD-2345.</translation>
    </message>
    <message id="pairing.ended">
        <source>%1 ended the pairing on their side. Your notes stay here until you unpair.</source>
        <translation>%1 terminó la vinculación por su parte. Tus notas se quedan aquí hasta que te desvincules.</translation>
    </message>
    <message id="pairing.unanswered">
        <source>No one has opened this code yet: check it with your partner.</source>
        <translation>Nadie ha abierto este código todavía: compruébalo con tu pareja.</translation>
    </message>
    <message id="settings.quit">
        <source>Quit Amarel</source>
        <translation>Salir de Amarel</translation>
    </message>
    <message id="notify.background.title">
        <source>Amarel keeps listening</source>
        <translation>Amarel sigue escuchando</translation>
    </message>
    <message id="notify.background.body">
        <source>%1 can still reach you. To quit, press Ctrl+Q in the window or use Quit in the settings.</source>
        <translation>%1 todavía puede contactarte. Para salir, pulsa Ctrl+Q en la ventana o usa «Salir de Amarel» en los ajustes.</translation>
    </message>
    <message id="toast.pairingEnded">
        <source>%1 ended the pairing</source>
        <translation>%1 terminó la vinculación</translation>
    </message>
    <message id="server.invalid">
        <source>This is not a relay address. It looks like wss://relay.example.org</source>
        <translation>Esta no es la dirección de un servidor de retransmisión. Ejemplo: wss://relay.example.org</translation>
    </message>
    <message id="server.missing">
        <source>Enter the address of a relay server. Both of you must use the same one.</source>
        <translation>Escribe la dirección de un servidor de retransmisión. Los dos dispositivos deben usar el mismo.</translation>
    </message>
    <message id="server.scheme">
        <source>A relay address begins with wss:// (or ws:// on this computer or your home network).</source>
        <translation>Una dirección de servidor empieza por wss:// (o ws:// en este equipo o en tu red doméstica).</translation>
    </message>
    <message id="server.plain">
        <source>Unencrypted ws:// is only for this computer or your home network: use wss://%1</source>
        <translation>ws:// sin cifrar es solo para este equipo o tu red doméstica: usa wss://%1</translation>
    </message>
    <message id="link.offline">
        <source>No network. Amarel connects as soon as the network is back.</source>
        <translation>Sin red. Amarel se conectará en cuanto vuelva la red.</translation>
    </message>
    <message id="link.tls">
        <source>The secure connection to %1 failed: its certificate is not trusted.</source>
        <translation>La conexión segura con %1 falló: su certificado no es de confianza.</translation>
    </message>
    <message id="link.unreachable">
        <source>Cannot reach the relay at %1. Check the address and that it is running.</source>
        <translation>No se puede contactar con el servidor en %1. Comprueba la dirección y que esté en marcha.</translation>
    </message>
    <message id="link.refused403">
        <source>The relay refused this device (403): another device holds its place in this pairing. Pair again to talk from here.</source>
        <translation>El servidor rechazó este dispositivo (403): otro dispositivo ocupa su lugar en esta vinculación. Vuelve a vincular para hablar desde aquí.</translation>
    </message>
    <message id="link.busy">
        <source>The relay is busy (%1). Amarel tries again shortly.</source>
        <translation>El servidor está ocupado (%1). Amarel lo volverá a intentar en breve.</translation>
    </message>
    <message id="link.notRelay">
        <source>This server has no relay rooms (404): check the relay address.</source>
        <translation>Este servidor no tiene salas de retransmisión (404): revisa la dirección del servidor.</translation>
    </message>
    <message id="link.refused">
        <source>The relay refused the connection (HTTP %1).</source>
        <translation>El servidor rechazó la conexión (HTTP %1).</translation>
    </message>
    <message id="toast.noMicrophone">
        <source>No microphone available: the sound server is not running or has no input.</source>
        <translation>No hay micrófono disponible: el servidor de sonido no está en marcha o no tiene entrada.</translation>
    </message>
    <message id="onb.server.builtIn">
        <source>This build comes with the relay %1. Both of you must use the same one.</source>
        <translation>Esta versión viene con el servidor %1. Los dos dispositivos deben usar el mismo.</translation>
    </message>
    <message id="onb.server.needed">
        <source>Amarel talks through a relay server: enter its address. Both of you must use the same one.</source>
        <translation>Amarel se comunica a través de un servidor de retransmisión: escribe su dirección. Los dos dispositivos deben usar el mismo.</translation>
    </message>
    <message id="notes.overflow">
        <source>Too long for one note: Send sends the first part and keeps the rest here.</source>
        <translation>Demasiado largo para una nota: «Enviar» manda la primera parte y deja el resto aquí.</translation>
    </message>
    <message id="notes.copy">
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message id="settings.e2e.newSafety">
        <source>Safety number of the new key</source>
        <translation>Número de seguridad de la nueva clave</translation>
    </message>
    <message id="settings.e2e.trust.confirm">
        <source>Trust the new key only if %1&apos;s device shows this same safety number:</source>
        <translation>Confía en la nueva clave solo si el dispositivo de %1 muestra este mismo número de seguridad:</translation>
    </message>
    <message id="settings.e2e.trust.yes">
        <source>The numbers match: trust</source>
        <translation>Los números coinciden: confiar</translation>
    </message>
    <message id="pairing.savingSecret">
        <source>Saving the pairing to your keyring… If it asks for a password, answer it there.</source>
        <translation>Guardando la vinculación en tu llavero… Si pide una contraseña, escríbela en su ventana.</translation>
    </message>
    <message id="notes.keptFromTalk">
        <source>Kept from live talk</source>
        <translation>Guardada de la conversación</translation>
    </message>
    <message id="toast.cantReplay">
        <source>What was said cannot be played now</source>
        <translation>Ahora no se puede volver a oír</translation>
    </message>
    <message id="toast.nothingToKeep">
        <source>There is no talk to keep</source>
        <translation>No hay nada que guardar</translation>
    </message>
    <message id="toast.keptAsNote">
        <source>Kept as a voice note</source>
        <translation>Guardado como nota de voz</translation>
    </message>
    <message id="walkie.replayJustNow">
        <source>%1 s · just now</source>
        <translation>%1 s · ahora mismo</translation>
    </message>
    <message id="walkie.replayMinutes">
        <source>%1 s · %2 min ago</source>
        <translation>%1 s · hace %2 min</translation>
    </message>
    <message id="walkie.replayHours">
        <source>%1 s · %2 h ago</source>
        <translation>%1 s · hace %2 h</translation>
    </message>
    <message id="walkie.replayStop">
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message id="walkie.replay">
        <source>Replay</source>
        <translation>Volver a oír</translation>
    </message>
    <message id="walkie.keepAsNote">
        <source>Keep as note</source>
        <translation>Guardar como nota de voz</translation>
    </message>
    <message id="a11y.touchPad">
        <source>Touch pad</source>
        <translation>Panel táctil</translation>
    </message>
    <message id="a11y.voiceNote">
        <source>voice note, %1 seconds</source>
        <translation>nota de voz, %1 segundos</translation>
    </message>
    <message id="a11y.noteSending">
        <source>sending</source>
        <translation>enviando</translation>
    </message>
    <message id="a11y.noteStored">
        <source>saved for later</source>
        <translation>guardada para después</translation>
    </message>
    <message id="a11y.noteDelivered">
        <source>delivered</source>
        <translation>entregada</translation>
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
        <translation>%1 dejó de hablar</translation>
    </message>
    <message id="a11y.noteArrived">
        <source>New note: %1</source>
        <translation>Nota nueva: %1</translation>
    </message>
    <message id="a11y.padKeys">
        <source>Arrow keys: up and down for strength, left and right for sharpness; Enter starts and stops</source>
        <translation>Flechas: arriba y abajo para la fuerza, izquierda y derecha para la nitidez; Intro empieza y para</translation>
    </message>
    <message id="a11y.padValues">
        <source>Strength %1 %, sharpness %2 %</source>
        <translation>Fuerza %1 %, nitidez %2 %</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name></name>
    <message id="live.partnerTalking">
        <source>Talking to you</source>
        <translation>Te está hablando</translation>
    </message>
    <message id="live.meTalking">
        <source>You are talking</source>
        <translation>Estás hablando</translation>
    </message>
    <message id="live.together">
        <source>Together</source>
        <translation>Juntos</translation>
    </message>
    <message id="live.walkie">
        <source>Online</source>
        <translation>En línea</translation>
    </message>
    <message id="live.offline">
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message id="live.heartbeat">
        <source>Heartbeat</source>
        <translation>Latido</translation>
    </message>
    <message id="live.mute">
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message id="live.unmute">
        <source>Unmute</source>
        <translation>Activar el sonido</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>Tú</translation>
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
    <message id="widget.open">
        <source>Open Amarel</source>
        <translation>Abrir Amarel</translation>
    </message>
    <message id="widget.quit">
        <source>Quit Amarel</source>
        <translation>Salir de Amarel</translation>
    </message>
    <message id="widget.pin">
        <source>Keep the card on top</source>
        <translation>Mantener la tarjeta encima</translation>
    </message>
    <message id="widget.hide">
        <source>Hide until the next change</source>
        <translation>Ocultar hasta el próximo cambio</translation>
    </message>
    <message id="widget.notRunning">
        <source>Amarel is not running</source>
        <translation>Amarel no está abierto</translation>
    </message>
    <message id="widget.notRunning.body">
        <source>Start Amarel to send a heartbeat or to mute your partner.</source>
        <translation>Abre Amarel para enviar un latido o silenciar a tu pareja.</translation>
    </message>
    <message id="widget.notStarted">
        <source>Amarel could not be started</source>
        <translation>No se pudo abrir Amarel</translation>
    </message>
</context>
</TS>

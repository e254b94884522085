<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name></name>
    <message id="live.partnerTalking">
        <source>Talking to you</source>
        <translation>Falando com você</translation>
    </message>
    <message id="live.meTalking">
        <source>You are talking</source>
        <translation>Você está falando</translation>
    </message>
    <message id="live.together">
        <source>Together</source>
        <translation>Juntos</translation>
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
        <translation>Batidas do coração</translation>
    </message>
    <message id="live.mute">
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message id="live.unmute">
        <source>Unmute</source>
        <translation>Ativar o som</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>Você</translation>
    </message>
    <message id="mic.wide.short">
        <source>Wide</source>
        <translation>Amplo</translation>
    </message>
    <message id="mic.voice.short">
        <source>Voice</source>
        <translation>Voz</translation>
    </message>
    <message id="mic.standard.short">
        <source>Standard</source>
        <translation>Padrão</translation>
    </message>
    <message id="widget.open">
        <source>Open Amarel</source>
        <translation>Abrir o Amarel</translation>
    </message>
    <message id="widget.quit">
        <source>Quit Amarel</source>
        <translation>Sair do Amarel</translation>
    </message>
    <message id="widget.pin">
        <source>Keep the card on top</source>
        <translation>Manter o cartão na frente</translation>
    </message>
    <message id="widget.hide">
        <source>Hide until the next change</source>
        <translation>Ocultar até a próxima mudança</translation>
    </message>
    <message id="widget.notRunning">
        <source>Amarel is not running</source>
        <translation>O Amarel não está aberto</translation>
    </message>
    <message id="widget.notRunning.body">
        <source>Start Amarel to send a heartbeat or to mute your partner.</source>
        <translation>Abra o Amarel para mandar batidas do coração ou silenciar seu amor.</translation>
    </message>
    <message id="widget.notStarted">
        <source>Amarel could not be started</source>
        <translation>Não foi possível abrir o Amarel</translation>
    </message>
</context>
</TS>

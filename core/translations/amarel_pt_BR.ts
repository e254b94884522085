<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name></name>
    <message id="expiry.notif.title">
        <source>Amarel expires soon</source>
        <translation>O Amarel expira em breve</translation>
    </message>
    <message id="expiry.notif.body">
        <source>Open your installer and refresh Amarel to keep it working.</source>
        <translation>Abra seu instalador e renove o Amarel para ele continuar funcionando.</translation>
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
        <translation>Enviar batidas do coração</translation>
    </message>
    <message id="Mute or unmute partner">
        <source>Mute or unmute partner</source>
        <translation>Silenciar ou reativar o som do seu amor</translation>
    </message>
    <message id="expiry.mine">
        <source>Your install expires in %1. Refresh it now.</source>
        <translation>Sua instalação expira em %1. Renove agora.</translation>
    </message>
    <message id="expiry.partner">
        <source>%1&apos;s install expires in %2.</source>
        <translation>A instalação de %1 expira em %2.</translation>
    </message>
    <message id="expiry.refresh">
        <source>Refresh</source>
        <translation>Renovar</translation>
    </message>
    <message id="status.offline">
        <source>Offline</source>
        <translation>Sem conexão</translation>
    </message>
    <message id="status.connecting">
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message id="status.waiting">
        <source>Waiting for %1</source>
        <translation>Esperando %1</translation>
    </message>
    <message id="status.connected">
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message id="onb.share.message">
        <source>Join me on Amarel with the code %1</source>
        <translation>Fale comigo no Amarel com o código %1</translation>
    </message>
    <message id="settings.ptt.off">
        <source>Off</source>
        <translation>Desativado</translation>
    </message>
    <message id="settings.ptt.on">
        <source>On</source>
        <translation>Ativado</translation>
    </message>
    <message id="toast.micDenied">
        <source>Microphone access is off: your partner cannot hear you.</source>
        <translation>O acesso ao microfone está desligado: seu amor não consegue te ouvir.</translation>
    </message>
    <message id="toast.badServer">
        <source>The relay address is not valid. Check it in the settings.</source>
        <translation>O endereço do servidor de retransmissão não é válido. Confira nos ajustes.</translation>
    </message>
    <message id="partner.default">
        <source>Partner</source>
        <translation>Meu amor</translation>
    </message>
    <message id="toast.partnerOffline">
        <source>%1 went offline</source>
        <translation>%1 ficou offline</translation>
    </message>
    <message id="toast.partnerOnline">
        <source>%1 is online</source>
        <translation>%1 está online</translation>
    </message>
    <message id="mic.wide">
        <source>Wide Spectrum</source>
        <translation>Espectro amplo</translation>
    </message>
    <message id="mic.voice">
        <source>Voice Isolation</source>
        <translation>Isolamento de voz</translation>
    </message>
    <message id="mic.standard">
        <source>Standard</source>
        <translation>Padrão</translation>
    </message>
    <message id="toast.pickMode">
        <source>Switch the microphone to %1 in the panel</source>
        <translation>Mude o microfone para %1 no painel</translation>
    </message>
    <message id="notes.voice">
        <source>Voice note</source>
        <translation>Recado de voz</translation>
    </message>
    <message id="toast.notConnected">
        <source>Not connected</source>
        <translation>Sem conexão</translation>
    </message>
    <message id="toast.nudge.heartbeat">
        <source>%1 sent you a heartbeat</source>
        <translation>%1 te mandou batidas do coração</translation>
    </message>
    <message id="toast.nudge.hug">
        <source>%1 sent you a hug</source>
        <translation>%1 te mandou um abraço</translation>
    </message>
    <message id="toast.nudge.kiss">
        <source>%1 sent you a kiss</source>
        <translation>%1 te mandou um beijo</translation>
    </message>
    <message id="toast.nudge.pttStart">
        <source>%1 is about to talk</source>
        <translation>%1 vai falar com você</translation>
    </message>
    <message id="toast.nudge.pttEnd">
        <source>%1 finished talking</source>
        <translation>%1 terminou de falar</translation>
    </message>
    <message id="toast.nudge.partnerStart">
        <source>%1 is talking</source>
        <translation>%1 está falando com você</translation>
    </message>
    <message id="toast.nudge.connected">
        <source>%1 is connected</source>
        <translation>%1 se conectou</translation>
    </message>
    <message id="toast.nudgeSent">
        <source>Sent</source>
        <translation>Enviado</translation>
    </message>
    <message id="together.black.hint">
        <source>Double-tap to wake the screen</source>
        <translation>Toque duas vezes para acender a tela</translation>
    </message>
    <message id="notes.title">
        <source>Notes</source>
        <translation>Recados</translation>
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
        <translation>Alto-falante desligado</translation>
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
    <message id="mic.panel.title">
        <source>Microphone mode</source>
        <translation>Modo do microfone</translation>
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
        <translation>Nenhum recado ainda. Escreva algo carinhoso.</translation>
    </message>
    <message id="onb.join.title">
        <source>Enter your partner&apos;s code</source>
        <translation>Digite o código do seu amor</translation>
    </message>
    <message id="onb.join">
        <source>Join</source>
        <translation>Entrar</translation>
    </message>
    <message id="onb.back">
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message id="onb.name">
        <source>What should your partner call you?</source>
        <translation>Como seu amor vai te chamar?</translation>
    </message>
    <message id="onb.name.ph">
        <source>Your name</source>
        <translation>Seu nome</translation>
    </message>
    <message id="onb.server">
        <source>Relay server</source>
        <translation>Servidor de retransmissão</translation>
    </message>
    <message id="onb.create">
        <source>Create a pairing code</source>
        <translation>Criar um código de pareamento</translation>
    </message>
    <message id="onb.haveCode">
        <source>I have a code</source>
        <translation>Tenho um código</translation>
    </message>
    <message id="onb.share.title">
        <source>Your pairing code</source>
        <translation>Seu código de pareamento</translation>
    </message>
    <message id="onb.share.hint">
        <source>Send this code to your partner. They choose “I have a code” and type it in.</source>
        <translation>Mande este código para o seu amor. É só escolher “Tenho um código” e digitar.</translation>
    </message>
    <message id="onb.share.button">
        <source>Share the code</source>
        <translation>Compartilhar o código</translation>
    </message>
    <message id="onb.share.copied">
        <source>Invitation copied</source>
        <translation>Convite copiado</translation>
    </message>
    <message id="onb.continue">
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="onb.tagline">
        <source>A private voice link for the two of you</source>
        <translation>Um canal de voz privado só de vocês dois</translation>
    </message>
    <message id="settings.quality">
        <source>Sound quality</source>
        <translation>Qualidade do som</translation>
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
        <translation>Áudio</translation>
    </message>
    <message id="settings.audio.footer">
        <source>Higher quality uses more data. Raw sound skips echo cancelling when you wear headphones.</source>
        <translation>Qualidade maior gasta mais dados. O som puro dispensa o cancelamento de eco quando você usa fones de ouvido.</translation>
    </message>
    <message id="settings.raw">
        <source>Raw sound with headphones</source>
        <translation>Som puro com fones de ouvido</translation>
    </message>
    <message id="settings.micPicker">
        <source>Microphone mode…</source>
        <translation>Modo do microfone…</translation>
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
        <translation>Papel</translation>
    </message>
    <message id="settings.keyringNotice">
        <source>No keyring answered: the pairing secret is kept in a file only you can read.</source>
        <translation>Nenhum chaveiro respondeu: o segredo do pareamento fica num arquivo que só você pode ler.</translation>
    </message>
    <message id="settings.ptt.footer">
        <source>The desktop&apos;s push-to-talk shortcut, when the desktop offers one.</source>
        <translation>O atalho push-to-talk do ambiente gráfico, quando ele oferece um.</translation>
    </message>
    <message id="settings.language.footer">
        <source>Amarel follows the language of your desktop.</source>
        <translation>O Amarel segue o idioma do seu sistema.</translation>
    </message>
    <message id="settings.language">
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message id="settings.unpair">
        <source>Unpair</source>
        <translation>Desfazer pareamento</translation>
    </message>
    <message id="settings.expires.footer">
        <source>Renew the install before it expires to keep talking.</source>
        <translation>Renove a instalação antes que ela expire para continuar conversando.</translation>
    </message>
    <message id="settings.version">
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message id="settings.expires">
        <source>Expires</source>
        <translation>Validade</translation>
    </message>
    <message id="common.done">
        <source>Done</source>
        <translation>OK</translation>
    </message>
    <message id="settings.background">
        <source>Background</source>
        <translation>Segundo plano</translation>
    </message>
    <message id="settings.bg.footer">
        <source>Keeps the link open while the window is closed, so you hear your partner at once.</source>
        <translation>Mantém a conexão aberta com a janela fechada, para você ouvir seu amor na hora.</translation>
    </message>
    <message id="settings.bg">
        <source>Listen in the background</source>
        <translation>Ouvir em segundo plano</translation>
    </message>
    <message id="settings.server">
        <source>Relay server</source>
        <translation>Servidor de retransmissão</translation>
    </message>
    <message id="settings.server.footer">
        <source>Both of you must use the same relay. A new address is used from the next launch.</source>
        <translation>Vocês dois precisam usar o mesmo servidor. Um endereço novo só vale a partir da próxima vez que o Amarel abrir.</translation>
    </message>
    <message id="together.title">
        <source>Together</source>
        <translation>Juntos</translation>
    </message>
    <message id="together.close">
        <source>Close my microphone</source>
        <translation>Fechar meu microfone</translation>
    </message>
    <message id="together.open">
        <source>Open my microphone</source>
        <translation>Abrir meu microfone</translation>
    </message>
    <message id="together.black">
        <source>Black screen</source>
        <translation>Tela preta</translation>
    </message>
    <message id="touch.heartbeat">
        <source>Heartbeat</source>
        <translation>Coração</translation>
    </message>
    <message id="touch.hug">
        <source>Hug</source>
        <translation>Abraço</translation>
    </message>
    <message id="touch.kiss">
        <source>Kiss</source>
        <translation>Beijo</translation>
    </message>
    <message id="settings.unpair.confirm">
        <source>Unpair from your partner? You will need a new code to talk again.</source>
        <translation>Desfazer o pareamento com seu amor? Vocês vão precisar de um código novo para voltar a conversar.</translation>
    </message>
    <message id="common.cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="walkie.talking">
        <source>Talking…</source>
        <translation>Falando…</translation>
    </message>
    <message id="walkie.hold">
        <source>Hold to talk</source>
        <translation>Segure para falar</translation>
    </message>
    <message id="toast.prefsUnreadable">
        <source>Your settings could not be read. Amarel uses defaults until it restarts and leaves the settings file as it is.</source>
        <translation>Não foi possível ler seus ajustes. O Amarel usa os valores padrão até reiniciar e não mexe no arquivo de ajustes.</translation>
    </message>
    <message id="toast.openElsewhere">
        <source>This pairing is open on another device. Close it there to talk here.</source>
        <translation>Este pareamento está aberto em outro aparelho. Feche lá para falar daqui.</translation>
    </message>
    <message id="toast.notesNotSaved">
        <source>A received note could not be saved. It is shown until Amarel closes and will be delivered again.</source>
        <translation>Não foi possível salvar um recado recebido. Ele aparece até o Amarel fechar e vai ser entregue de novo.</translation>
    </message>
    <message id="toast.keyringLocked">
        <source>The keyring is locked or not answering. Amarel connects as soon as it can read the pairing secret.</source>
        <translation>O chaveiro está bloqueado ou não responde. O Amarel se conecta assim que conseguir ler o segredo do pareamento.</translation>
    </message>
    <message id="problem.audio">
        <source>The microphone or the speaker could not be started.</source>
        <translation>Não foi possível iniciar o microfone ou o alto-falante.</translation>
    </message>
    <message id="problem.notes">
        <source>Notes could not be saved: check the free space of your disk.</source>
        <translation>Não foi possível salvar os recados: confira o espaço livre no disco.</translation>
    </message>
    <message id="problem.secret">
        <source>The pairing secret could not be stored: pair again once the keyring answers.</source>
        <translation>Não foi possível guardar o segredo do pareamento: faça o pareamento de novo quando o chaveiro responder.</translation>
    </message>
    <message id="notes.ph">
        <source>Write a note…</source>
        <translation>Escreva um recado…</translation>
    </message>
    <message id="notes.send">
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message id="notes.speed">
        <source>Voice note speed %1</source>
        <translation>Velocidade do recado de voz: %1</translation>
    </message>
    <message id="touch.padHint">
        <source>Hold and move your finger here</source>
        <translation>Segure e deslize o dedo aqui</translation>
    </message>
    <message id="touch.desc">
        <source>Send a touch they can feel. Hold the pad: higher is stronger, further right is sharper.</source>
        <translation>Mande um toque que dá para sentir. Segure o dedo no painel: mais para cima é mais forte; mais para a direita, mais nítido.</translation>
    </message>
    <message id="notes.voiceLen">
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message id="toast.cantPlay">
        <source>This voice note cannot be played</source>
        <translation>Não foi possível reproduzir este recado de voz</translation>
    </message>
    <message id="notes.sending">
        <source>Sending</source>
        <translation>Enviando</translation>
    </message>
    <message id="notes.stored">
        <source>Saved for later</source>
        <translation>Guardado para depois</translation>
    </message>
    <message id="mic.wide.blurb">
        <source>Every sound of the room, as it is</source>
        <translation>Todos os sons do ambiente, do jeito que são</translation>
    </message>
    <message id="mic.voice.blurb">
        <source>Your voice only, the room left out</source>
        <translation>Só a sua voz, sem o som do ambiente</translation>
    </message>
    <message id="mic.standard.blurb">
        <source>The usual voice processing</source>
        <translation>O processamento de voz de sempre</translation>
    </message>
    <message id="mic.partner">
        <source>%1 uses %2</source>
        <translation>%1 usa %2</translation>
    </message>
    <message id="mic.mismatch">
        <source>The system uses %1, not %2: change it</source>
        <translation>O sistema usa %1, não %2: mude</translation>
    </message>
    <message id="settings.headsetTalk.unavailable">
        <source>The desktop offers no media player service; the headset button stays with other players.</source>
        <translation>O ambiente gráfico não oferece serviço de player de mídia; o botão do fone continua com os outros players.</translation>
    </message>
    <message id="settings.headsetTalk">
        <source>Headset button talks</source>
        <translation>Falar pelo botão do fone</translation>
    </message>
    <message id="settings.startAtLogin">
        <source>Start at login</source>
        <translation>Abrir ao iniciar a sessão</translation>
    </message>
    <message id="walkie.recording">
        <source>Recording a note…</source>
        <translation>Gravando um recado…</translation>
    </message>
    <message id="walkie.lockedTap">
        <source>Tap to unlock</source>
        <translation>Toque para destravar</translation>
    </message>
    <message id="together.desc">
        <source>Both microphones stay open, like sitting side by side.</source>
        <translation>Os dois microfones ficam abertos, como se vocês estivessem lado a lado.</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>Você</translation>
    </message>
    <message id="together.me.off">
        <source>Your microphone is closed</source>
        <translation>Seu microfone está fechado</translation>
    </message>
    <message id="together.me.silence">
        <source>Quiet: saving battery</source>
        <translation>Silêncio: economizando bateria</translation>
    </message>
    <message id="together.me.on">
        <source>Your microphone is open (%1)</source>
        <translation>Seu microfone está aberto (%1)</translation>
    </message>
    <message id="together.partner.on">
        <source>%1&apos;s microphone is open</source>
        <translation>O microfone de %1 está aberto</translation>
    </message>
    <message id="together.partner.off">
        <source>%1&apos;s microphone is closed</source>
        <translation>O microfone de %1 está fechado</translation>
    </message>
    <message id="together.smart">
        <source>Smart saving</source>
        <translation>Economia inteligente</translation>
    </message>
    <message id="together.smart.wideOff">
        <source>Off with Wide Spectrum, which keeps every sound</source>
        <translation>Desativada com Espectro amplo, que mantém todos os sons</translation>
    </message>
    <message id="together.smart.desc">
        <source>Sends nothing while you are quiet, to save battery</source>
        <translation>Não envia nada enquanto você está em silêncio, para economizar bateria</translation>
    </message>
    <message id="common.speaker">
        <source>Speaker</source>
        <translation>Alto-falante</translation>
    </message>
    <message id="together.lockTip">
        <source>Tip: the black screen keeps the line open while saving power.</source>
        <translation>Dica: a tela preta mantém a linha aberta e economiza energia.</translation>
    </message>
    <message id="walkie.partnerTalking">
        <source>%1 is talking</source>
        <translation>%1 está falando com você</translation>
    </message>
    <message id="walkie.willQueue">
        <source>%1 gets what you say as a voice note</source>
        <translation>%1 vai receber o que você disser como recado de voz</translation>
    </message>
    <message id="walkie.backgroundHint">
        <source>Heard right away, even with the app in the background</source>
        <translation>Dá para te ouvir na hora, mesmo com o app em segundo plano</translation>
    </message>
    <message id="walkie.partnerMuted">
        <source>%1 has muted the speaker: you are not heard now</source>
        <translation>%1 desligou o alto-falante: agora não dá para te ouvir</translation>
    </message>
    <message id="walkie.lock">
        <source>Lock</source>
        <translation>Travar</translation>
    </message>
    <message id="walkie.heart">
        <source>Heart</source>
        <translation>Coração</translation>
    </message>
    <message id="header.encrypted">
        <source>Encrypted</source>
        <translation>Criptografado</translation>
    </message>
    <message id="settings.e2e">
        <source>Encryption</source>
        <translation>Criptografia</translation>
    </message>
    <message id="settings.e2e.waiting">
        <source>Encryption starts once both of you have been online together.</source>
        <translation>A criptografia começa assim que vocês dois estiverem online ao mesmo tempo.</translation>
    </message>
    <message id="settings.e2e.footer">
        <source>Read the safety number to each other. If both match, only the two of you can read what you send.</source>
        <translation>Leiam o número de segurança um para o outro. Se for igual nos dois aparelhos, só vocês dois podem ler o que mandam.</translation>
    </message>
    <message id="settings.e2e.on">
        <source>On</source>
        <translation>Ativada</translation>
    </message>
    <message id="settings.e2e.keyChanged">
        <source>Key changed</source>
        <translation>Chave alterada</translation>
    </message>
    <message id="settings.e2e.off">
        <source>Off</source>
        <translation>Desativada</translation>
    </message>
    <message id="settings.e2e.safety">
        <source>Safety number</source>
        <translation>Número de segurança</translation>
    </message>
    <message id="settings.e2e.trust">
        <source>Trust the new key</source>
        <translation>Confiar na nova chave</translation>
    </message>
    <message id="settings.e2e.sendClear">
        <source>Send unencrypted</source>
        <translation>Enviar sem criptografia</translation>
    </message>
    <message id="toast.encryptionStopped">
        <source>%1 stopped encrypting. Nothing is sent until you allow sending unencrypted in the settings.</source>
        <translation>%1 parou de criptografar. Nada é enviado até você permitir o envio sem criptografia nos ajustes.</translation>
    </message>
    <message id="toast.partnerKeyChanged">
        <source>%1&apos;s security key changed. Compare the safety number in the settings.</source>
        <translation>A chave de segurança de %1 mudou. Compare o número de segurança nos ajustes.</translation>
    </message>
    <message id="problem.partnerKeyChanged">
        <source>Your partner&apos;s security key changed. Compare the safety number before you trust it.</source>
        <translation>A chave de segurança do seu amor mudou. Compare o número de segurança antes de confiar nela.</translation>
    </message>
    <message id="problem.encryptionStopped">
        <source>Your partner stopped encrypting. Notes wait until you allow sending them unencrypted.</source>
        <translation>Seu amor parou de criptografar. Os recados esperam até você permitir o envio sem criptografia.</translation>
    </message>
    <message id="settings.e2e.status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="sheet.close">
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message id="link.retry">
        <source>Retry now</source>
        <translation>Tentar de novo</translation>
    </message>
    <message id="onb.join.noCode">
        <source>No code in what you pasted. A code looks like ABCD-2345.</source>
        <translation>Não tem nenhum código no que você colou. Um código é assim: ABCD-2345.</translation>
    </message>
    <message id="pairing.ended">
        <source>%1 ended the pairing on their side. Your notes stay here until you unpair.</source>
        <translation>%1 desfez o pareamento. Seus recados ficam aqui até você desfazer o pareamento também.</translation>
    </message>
    <message id="pairing.unanswered">
        <source>No one has opened this code yet: check it with your partner.</source>
        <translation>Ninguém abriu este código ainda: confira com seu amor.</translation>
    </message>
    <message id="settings.quit">
        <source>Quit Amarel</source>
        <translation>Sair do Amarel</translation>
    </message>
    <message id="notify.background.title">
        <source>Amarel keeps listening</source>
        <translation>O Amarel continua ouvindo</translation>
    </message>
    <message id="notify.background.body">
        <source>%1 can still reach you. To quit, press Ctrl+Q in the window or use Quit in the settings.</source>
        <translation>%1 ainda consegue falar com você. Para sair, aperte Ctrl+Q na janela ou use “Sair do Amarel” nos ajustes.</translation>
    </message>
    <message id="toast.pairingEnded">
        <source>%1 ended the pairing</source>
        <translation>%1 desfez o pareamento</translation>
    </message>
    <message id="server.invalid">
        <source>This is not a relay address. It looks like wss://relay.example.org</source>
        <translation>Isto não é um endereço de servidor de retransmissão. Exemplo: wss://relay.example.org</translation>
    </message>
    <message id="server.missing">
        <source>Enter the address of a relay server. Both of you must use the same one.</source>
        <translation>Digite o endereço de um servidor de retransmissão. Vocês dois precisam usar o mesmo.</translation>
    </message>
    <message id="server.scheme">
        <source>A relay address begins with wss:// (or ws:// on this computer or your home network).</source>
        <translation>Um endereço de servidor começa com wss:// (ou ws:// neste computador ou na sua rede de casa).</translation>
    </message>
    <message id="server.plain">
        <source>Unencrypted ws:// is only for this computer or your home network: use wss://%1</source>
        <translation>ws:// sem criptografia é só para este computador ou a sua rede de casa: use wss://%1</translation>
    </message>
    <message id="link.offline">
        <source>No network. Amarel connects as soon as the network is back.</source>
        <translation>Sem rede. O Amarel se conecta assim que a rede voltar.</translation>
    </message>
    <message id="link.tls">
        <source>The secure connection to %1 failed: its certificate is not trusted.</source>
        <translation>A conexão segura com %1 falhou: o certificado não é confiável.</translation>
    </message>
    <message id="link.unreachable">
        <source>Cannot reach the relay at %1. Check the address and that it is running.</source>
        <translation>Não foi possível alcançar o servidor em %1. Confira o endereço e se ele está no ar.</translation>
    </message>
    <message id="link.refused403">
        <source>The relay refused this device (403): another device holds its place in this pairing. Pair again to talk from here.</source>
        <translation>O servidor recusou este aparelho (403): outro aparelho ocupa o lugar dele neste pareamento. Faça o pareamento de novo para falar daqui.</translation>
    </message>
    <message id="link.busy">
        <source>The relay is busy (%1). Amarel tries again shortly.</source>
        <translation>O servidor está ocupado (%1). O Amarel tenta de novo daqui a pouco.</translation>
    </message>
    <message id="link.notRelay">
        <source>This server has no relay rooms (404): check the relay address.</source>
        <translation>Este servidor não tem salas de retransmissão (404): confira o endereço do servidor.</translation>
    </message>
    <message id="link.refused">
        <source>The relay refused the connection (HTTP %1).</source>
        <translation>O servidor recusou a conexão (HTTP %1).</translation>
    </message>
    <message id="toast.noMicrophone">
        <source>No microphone available: the sound server is not running or has no input.</source>
        <translation>Nenhum microfone disponível: o servidor de som não está rodando ou não tem entrada.</translation>
    </message>
    <message id="onb.server.builtIn">
        <source>This build comes with the relay %1. Both of you must use the same one.</source>
        <translation>Esta versão vem com o servidor %1. Vocês dois precisam usar o mesmo.</translation>
    </message>
    <message id="onb.server.needed">
        <source>Amarel talks through a relay server: enter its address. Both of you must use the same one.</source>
        <translation>O Amarel se comunica por um servidor de retransmissão: digite o endereço dele. Vocês dois precisam usar o mesmo.</translation>
    </message>
    <message id="notes.overflow">
        <source>Too long for one note: Send sends the first part and keeps the rest here.</source>
        <translation>Longo demais para um recado: “Enviar” manda a primeira parte e deixa o resto aqui.</translation>
    </message>
    <message id="notes.copy">
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message id="settings.e2e.newSafety">
        <source>Safety number of the new key</source>
        <translation>Número de segurança da nova chave</translation>
    </message>
    <message id="settings.e2e.trust.confirm">
        <source>Trust the new key only if %1&apos;s device shows this same safety number:</source>
        <translation>Só confie na nova chave se o aparelho de %1 mostrar este mesmo número de segurança:</translation>
    </message>
    <message id="settings.e2e.trust.yes">
        <source>The numbers match: trust</source>
        <translation>Os números batem: confiar</translation>
    </message>
    <message id="pairing.savingSecret">
        <source>Saving the pairing to your keyring… If it asks for a password, answer it there.</source>
        <translation>Salvando o pareamento no seu chaveiro… Se ele pedir uma senha, responda na janela dele.</translation>
    </message>
    <message id="notes.keptFromTalk">
        <source>Kept from live talk</source>
        <translation>Guardado da conversa</translation>
    </message>
    <message id="toast.cantReplay">
        <source>What was said cannot be played now</source>
        <translation>Não dá para ouvir de novo agora</translation>
    </message>
    <message id="toast.nothingToKeep">
        <source>There is no talk to keep</source>
        <translation>Não há nada para guardar</translation>
    </message>
    <message id="toast.keptAsNote">
        <source>Kept as a voice note</source>
        <translation>Guardado como recado de voz</translation>
    </message>
    <message id="walkie.replayJustNow">
        <source>%1 s · just now</source>
        <translation>%1 s · agora há pouco</translation>
    </message>
    <message id="walkie.replayMinutes">
        <source>%1 s · %2 min ago</source>
        <translation>%1 s · há %2 min</translation>
    </message>
    <message id="walkie.replayHours">
        <source>%1 s · %2 h ago</source>
        <translation>%1 s · há %2 h</translation>
    </message>
    <message id="walkie.replayStop">
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message id="walkie.replay">
        <source>Replay</source>
        <translation>Ouvir de novo</translation>
    </message>
    <message id="walkie.keepAsNote">
        <source>Keep as note</source>
        <translation>Guardar como recado de voz</translation>
    </message>
    <message id="a11y.touchPad">
        <source>Touch pad</source>
        <translation>Área de toque</translation>
    </message>
    <message id="a11y.voiceNote">
        <source>voice note, %1 seconds</source>
        <translation>recado de voz, %1 segundos</translation>
    </message>
    <message id="a11y.noteSending">
        <source>sending</source>
        <translation>enviando</translation>
    </message>
    <message id="a11y.noteStored">
        <source>saved for later</source>
        <translation>guardado para depois</translation>
    </message>
    <message id="a11y.noteDelivered">
        <source>delivered</source>
        <translation>entregue</translation>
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
        <translation>%1 parou de falar</translation>
    </message>
    <message id="a11y.noteArrived">
        <source>New note: %1</source>
        <translation>Recado novo: %1</translation>
    </message>
    <message id="a11y.padKeys">
        <source>Arrow keys: up and down for strength, left and right for sharpness; Enter starts and stops</source>
        <translation>Setas: para cima e para baixo ajustam a força, esquerda e direita a nitidez; Enter começa e para</translation>
    </message>
    <message id="a11y.padValues">
        <source>Strength %1 %, sharpness %2 %</source>
        <translation>Força %1 %, nitidez %2 %</translation>
    </message>
</context>
</TS>

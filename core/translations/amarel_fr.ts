<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="expiry.notif.title">
        <source>Amarel expires soon</source>
        <translation>Amarel expire bientôt</translation>
    </message>
    <message id="expiry.notif.body">
        <source>Open your installer and refresh Amarel to keep it working.</source>
        <translation>Ouvre ton installateur et renouvelle Amarel pour qu’il continue de fonctionner.</translation>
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
            <numerusform>%n j</numerusform>
            <numerusform>%n j</numerusform>
        </translation>
    </message>
    <message id="Send heartbeat">
        <source>Send heartbeat</source>
        <translation>Envoyer un battement de cœur</translation>
    </message>
    <message id="Mute or unmute partner">
        <source>Mute or unmute partner</source>
        <translation>Couper ou rétablir le son de ta moitié</translation>
    </message>
    <message id="expiry.mine">
        <source>Your install expires in %1. Refresh it now.</source>
        <translation>Ton installation expire dans %1. Renouvelle-la maintenant.</translation>
    </message>
    <message id="expiry.partner">
        <source>%1&apos;s install expires in %2.</source>
        <translation>L’installation de %1 expire dans %2.</translation>
    </message>
    <message id="expiry.refresh">
        <source>Refresh</source>
        <translation>Renouveler</translation>
    </message>
    <message id="status.offline">
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message id="status.connecting">
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message id="status.waiting">
        <source>Waiting for %1</source>
        <translation>En attente de %1</translation>
    </message>
    <message id="status.connected">
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message id="onb.share.message">
        <source>Join me on Amarel with the code %1</source>
        <translation>Rejoins-moi sur Amarel avec le code %1</translation>
    </message>
    <message id="settings.ptt.off">
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message id="settings.ptt.on">
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message id="toast.micDenied">
        <source>Microphone access is off: your partner cannot hear you.</source>
        <translation>L’accès au micro est coupé&#xa0;: ta moitié ne peut pas t’entendre.</translation>
    </message>
    <message id="toast.badServer">
        <source>The relay address is not valid. Check it in the settings.</source>
        <translation>L’adresse du relais n’est pas valide. Vérifie-la dans les réglages.</translation>
    </message>
    <message id="partner.default">
        <source>Partner</source>
        <translation>Mon cœur</translation>
    </message>
    <message id="toast.partnerOffline">
        <source>%1 went offline</source>
        <translation>%1 est hors ligne</translation>
    </message>
    <message id="toast.partnerOnline">
        <source>%1 is online</source>
        <translation>%1 est en ligne</translation>
    </message>
    <message id="mic.wide">
        <source>Wide Spectrum</source>
        <translation>Spectre large</translation>
    </message>
    <message id="mic.voice">
        <source>Voice Isolation</source>
        <translation>Isolation de la voix</translation>
    </message>
    <message id="mic.standard">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="toast.pickMode">
        <source>Switch the microphone to %1 in the panel</source>
        <translation>Choisis %1 pour le micro dans le panneau</translation>
    </message>
    <message id="notes.voice">
        <source>Voice note</source>
        <translation>Note vocale</translation>
    </message>
    <message id="toast.notConnected">
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message id="toast.nudge.heartbeat">
        <source>%1 sent you a heartbeat</source>
        <translation>%1 t’a envoyé un battement de cœur</translation>
    </message>
    <message id="toast.nudge.hug">
        <source>%1 sent you a hug</source>
        <translation>%1 t’a envoyé un câlin</translation>
    </message>
    <message id="toast.nudge.kiss">
        <source>%1 sent you a kiss</source>
        <translation>%1 t’a envoyé un bisou</translation>
    </message>
    <message id="toast.nudge.pttStart">
        <source>%1 is about to talk</source>
        <translation>%1 va te parler</translation>
    </message>
    <message id="toast.nudge.pttEnd">
        <source>%1 finished talking</source>
        <translation>%1 a fini de parler</translation>
    </message>
    <message id="toast.nudge.partnerStart">
        <source>%1 is talking</source>
        <translation>%1 te parle</translation>
    </message>
    <message id="toast.nudge.connected">
        <source>%1 is connected</source>
        <translation>%1 est là</translation>
    </message>
    <message id="toast.nudgeSent">
        <source>Sent</source>
        <translation>Envoyé</translation>
    </message>
    <message id="together.black.hint">
        <source>Double-tap to wake the screen</source>
        <translation>Touche deux fois pour réveiller l’écran</translation>
    </message>
    <message id="notes.title">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="touch.title">
        <source>Touch</source>
        <translation>Toucher</translation>
    </message>
    <message id="settings.title">
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message id="info.partnerMuted">
        <source>Speaker off</source>
        <translation>Haut-parleur coupé</translation>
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
    <message id="mic.panel.title">
        <source>Microphone mode</source>
        <translation>Mode du micro</translation>
    </message>
    <message id="mode.walkie">
        <source>Walkie</source>
        <translation>Talkie</translation>
    </message>
    <message id="mode.together">
        <source>Together</source>
        <translation>Ensemble</translation>
    </message>
    <message id="notes.empty">
        <source>No notes yet. Write something sweet.</source>
        <translation>Pas encore de notes. Écris-lui un mot doux.</translation>
    </message>
    <message id="onb.join.title">
        <source>Enter your partner&apos;s code</source>
        <translation>Saisis le code de ta moitié</translation>
    </message>
    <message id="onb.join">
        <source>Join</source>
        <translation>Rejoindre</translation>
    </message>
    <message id="onb.back">
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message id="onb.name">
        <source>What should your partner call you?</source>
        <translation>Comment ta moitié doit-elle t’appeler&#xa0;?</translation>
    </message>
    <message id="onb.name.ph">
        <source>Your name</source>
        <translation>Ton prénom</translation>
    </message>
    <message id="onb.server">
        <source>Relay server</source>
        <translation>Serveur relais</translation>
    </message>
    <message id="onb.create">
        <source>Create a pairing code</source>
        <translation>Créer un code d’association</translation>
    </message>
    <message id="onb.haveCode">
        <source>I have a code</source>
        <translation>J’ai un code</translation>
    </message>
    <message id="onb.share.title">
        <source>Your pairing code</source>
        <translation>Ton code d’association</translation>
    </message>
    <message id="onb.share.hint">
        <source>Send this code to your partner. They choose “I have a code” and type it in.</source>
        <translation>Envoie ce code à ta moitié&#xa0;: il suffit de choisir «&#xa0;J’ai un code&#xa0;» et de le saisir.</translation>
    </message>
    <message id="onb.share.button">
        <source>Share the code</source>
        <translation>Partager le code</translation>
    </message>
    <message id="onb.share.copied">
        <source>Invitation copied</source>
        <translation>Invitation copiée</translation>
    </message>
    <message id="onb.continue">
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message id="onb.tagline">
        <source>A private voice link for the two of you</source>
        <translation>Un lien vocal privé, rien que pour vous deux</translation>
    </message>
    <message id="settings.quality">
        <source>Sound quality</source>
        <translation>Qualité du son</translation>
    </message>
    <message id="settings.q.eco">
        <source>Eco</source>
        <translation>Éco</translation>
    </message>
    <message id="settings.q.normal">
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message id="settings.q.high">
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message id="settings.audio">
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message id="settings.audio.footer">
        <source>Higher quality uses more data. Raw sound skips echo cancelling when you wear headphones.</source>
        <translation>Une meilleure qualité consomme plus de données. Le son brut se passe de l’annulation d’écho quand tu portes un casque.</translation>
    </message>
    <message id="settings.raw">
        <source>Raw sound with headphones</source>
        <translation>Son brut avec un casque</translation>
    </message>
    <message id="settings.micPicker">
        <source>Microphone mode…</source>
        <translation>Mode du micro…</translation>
    </message>
    <message id="settings.profile">
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message id="settings.code">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="settings.role">
        <source>Role</source>
        <translation>Rôle</translation>
    </message>
    <message id="settings.keyringNotice">
        <source>No keyring answered: the pairing secret is kept in a file only you can read.</source>
        <translation>Aucun trousseau n’a répondu&#xa0;: le secret d’association est gardé dans un fichier que personne d’autre que toi ne peut lire.</translation>
    </message>
    <message id="settings.ptt.footer">
        <source>The desktop&apos;s push-to-talk shortcut, when the desktop offers one.</source>
        <translation>Le raccourci push-to-talk de l’environnement de bureau, s’il en propose un.</translation>
    </message>
    <message id="settings.language.footer">
        <source>Amarel follows the language of your desktop.</source>
        <translation>Amarel suit la langue de ton bureau.</translation>
    </message>
    <message id="settings.language">
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message id="settings.unpair">
        <source>Unpair</source>
        <translation>Dissocier</translation>
    </message>
    <message id="settings.expires.footer">
        <source>Renew the install before it expires to keep talking.</source>
        <translation>Renouvelle l’installation avant qu’elle expire pour continuer à vous parler.</translation>
    </message>
    <message id="settings.version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="settings.expires">
        <source>Expires</source>
        <translation>Expiration</translation>
    </message>
    <message id="common.done">
        <source>Done</source>
        <translation>OK</translation>
    </message>
    <message id="settings.background">
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message id="settings.bg.footer">
        <source>Keeps the link open while the window is closed, so you hear your partner at once.</source>
        <translation>Garde le lien ouvert quand la fenêtre est fermée, pour entendre ta moitié tout de suite.</translation>
    </message>
    <message id="settings.bg">
        <source>Listen in the background</source>
        <translation>Écouter en arrière-plan</translation>
    </message>
    <message id="settings.server">
        <source>Relay server</source>
        <translation>Serveur relais</translation>
    </message>
    <message id="settings.server.footer">
        <source>Both of you must use the same relay. A new address is used from the next launch.</source>
        <translation>Vous devez utiliser le même relais tous les deux. Une nouvelle adresse s’applique au prochain lancement.</translation>
    </message>
    <message id="together.title">
        <source>Together</source>
        <translation>Ensemble</translation>
    </message>
    <message id="together.close">
        <source>Close my microphone</source>
        <translation>Fermer mon micro</translation>
    </message>
    <message id="together.open">
        <source>Open my microphone</source>
        <translation>Ouvrir mon micro</translation>
    </message>
    <message id="together.black">
        <source>Black screen</source>
        <translation>Écran noir</translation>
    </message>
    <message id="touch.heartbeat">
        <source>Heartbeat</source>
        <translation>Cœur qui bat</translation>
    </message>
    <message id="touch.hug">
        <source>Hug</source>
        <translation>Câlin</translation>
    </message>
    <message id="touch.kiss">
        <source>Kiss</source>
        <translation>Bisou</translation>
    </message>
    <message id="settings.unpair.confirm">
        <source>Unpair from your partner? You will need a new code to talk again.</source>
        <translation>Te dissocier de ta moitié&#xa0;? Il vous faudra un nouveau code pour vous reparler.</translation>
    </message>
    <message id="common.cancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="walkie.talking">
        <source>Talking…</source>
        <translation>Tu parles…</translation>
    </message>
    <message id="walkie.hold">
        <source>Hold to talk</source>
        <translation>Maintiens pour parler</translation>
    </message>
    <message id="toast.prefsUnreadable">
        <source>Your settings could not be read. Amarel uses defaults until it restarts and leaves the settings file as it is.</source>
        <translation>Impossible de lire tes réglages. Amarel utilise les valeurs par défaut jusqu’au prochain démarrage et ne touche pas au fichier de réglages.</translation>
    </message>
    <message id="toast.openElsewhere">
        <source>This pairing is open on another device. Close it there to talk here.</source>
        <translation>Cette association est ouverte sur un autre appareil. Ferme-la là-bas pour parler ici.</translation>
    </message>
    <message id="toast.notesNotSaved">
        <source>A received note could not be saved. It is shown until Amarel closes and will be delivered again.</source>
        <translation>Impossible d’enregistrer une note reçue. Elle reste affichée jusqu’à la fermeture d’Amarel et sera livrée à nouveau.</translation>
    </message>
    <message id="toast.keyringLocked">
        <source>The keyring is locked or not answering. Amarel connects as soon as it can read the pairing secret.</source>
        <translation>Le trousseau est verrouillé ou ne répond pas. Amarel se connectera dès qu’il pourra lire le secret d’association.</translation>
    </message>
    <message id="problem.audio">
        <source>The microphone or the speaker could not be started.</source>
        <translation>Impossible de démarrer le micro ou le haut-parleur.</translation>
    </message>
    <message id="problem.notes">
        <source>Notes could not be saved: check the free space of your disk.</source>
        <translation>Impossible d’enregistrer les notes&#xa0;: vérifie l’espace libre sur ton disque.</translation>
    </message>
    <message id="problem.secret">
        <source>The pairing secret could not be stored: pair again once the keyring answers.</source>
        <translation>Impossible de conserver le secret d’association&#xa0;: refais l’association quand le trousseau répondra.</translation>
    </message>
    <message id="notes.ph">
        <source>Write a note…</source>
        <translation>Écris une note…</translation>
    </message>
    <message id="notes.send">
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message id="notes.speed">
        <source>Voice note speed %1</source>
        <translation>Vitesse de la note vocale&#xa0;: %1</translation>
    </message>
    <message id="touch.padHint">
        <source>Hold and move your finger here</source>
        <translation>Pose ton doigt ici et fais-le glisser</translation>
    </message>
    <message id="touch.desc">
        <source>Send a touch they can feel. Hold the pad: higher is stronger, further right is sharper.</source>
        <translation>Envoie un toucher à ressentir. Maintiens le doigt sur la zone&#xa0;: plus haut, c’est plus fort&#xa0;; plus à droite, c’est plus net.</translation>
    </message>
    <message id="notes.voiceLen">
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message id="toast.cantPlay">
        <source>This voice note cannot be played</source>
        <translation>Impossible de lire cette note vocale</translation>
    </message>
    <message id="notes.sending">
        <source>Sending</source>
        <translation>Envoi en cours</translation>
    </message>
    <message id="notes.stored">
        <source>Saved for later</source>
        <translation>Gardée pour plus tard</translation>
    </message>
    <message id="mic.wide.blurb">
        <source>Every sound of the room, as it is</source>
        <translation>Tous les sons de la pièce, tels quels</translation>
    </message>
    <message id="mic.voice.blurb">
        <source>Your voice only, the room left out</source>
        <translation>Ta voix seule, sans les bruits de la pièce</translation>
    </message>
    <message id="mic.standard.blurb">
        <source>The usual voice processing</source>
        <translation>Le traitement de la voix habituel</translation>
    </message>
    <message id="mic.partner">
        <source>%1 uses %2</source>
        <translation>%1 utilise %2</translation>
    </message>
    <message id="mic.mismatch">
        <source>The system uses %1, not %2: change it</source>
        <translation>Le système utilise %1 et non %2&#xa0;: change-le</translation>
    </message>
    <message id="settings.headsetTalk.unavailable">
        <source>The desktop offers no media player service; the headset button stays with other players.</source>
        <translation>L’environnement de bureau ne propose aucun service de lecteur multimédia&#xa0;; le bouton du casque reste réservé aux autres lecteurs.</translation>
    </message>
    <message id="settings.headsetTalk">
        <source>Headset button talks</source>
        <translation>Parler avec le bouton du casque</translation>
    </message>
    <message id="settings.startAtLogin">
        <source>Start at login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
    <message id="walkie.recording">
        <source>Recording a note…</source>
        <translation>Enregistrement d’une note…</translation>
    </message>
    <message id="walkie.lockedTap">
        <source>Tap to unlock</source>
        <translation>Touche pour déverrouiller</translation>
    </message>
    <message id="together.desc">
        <source>Both microphones stay open, like sitting side by side.</source>
        <translation>Vos deux micros restent ouverts, comme si vous étiez côte à côte.</translation>
    </message>
    <message id="common.you">
        <source>You</source>
        <translation>Toi</translation>
    </message>
    <message id="together.me.off">
        <source>Your microphone is closed</source>
        <translation>Ton micro est fermé</translation>
    </message>
    <message id="together.me.silence">
        <source>Quiet: saving battery</source>
        <translation>Silence&#xa0;: économie de batterie</translation>
    </message>
    <message id="together.me.on">
        <source>Your microphone is open (%1)</source>
        <translation>Ton micro est ouvert (%1)</translation>
    </message>
    <message id="together.partner.on">
        <source>%1&apos;s microphone is open</source>
        <translation>Le micro de %1 est ouvert</translation>
    </message>
    <message id="together.partner.off">
        <source>%1&apos;s microphone is closed</source>
        <translation>Le micro de %1 est fermé</translation>
    </message>
    <message id="together.smart">
        <source>Smart saving</source>
        <translation>Économie intelligente</translation>
    </message>
    <message id="together.smart.wideOff">
        <source>Off with Wide Spectrum, which keeps every sound</source>
        <translation>Désactivée avec Spectre large, qui garde tous les sons</translation>
    </message>
    <message id="together.smart.desc">
        <source>Sends nothing while you are quiet, to save battery</source>
        <translation>N’envoie rien quand tu te tais, pour économiser la batterie</translation>
    </message>
    <message id="common.speaker">
        <source>Speaker</source>
        <translation>Haut-parleur</translation>
    </message>
    <message id="together.lockTip">
        <source>Tip: the black screen keeps the line open while saving power.</source>
        <translation>Astuce&#xa0;: l’écran noir garde la ligne ouverte tout en économisant l’énergie.</translation>
    </message>
    <message id="walkie.partnerTalking">
        <source>%1 is talking</source>
        <translation>%1 te parle</translation>
    </message>
    <message id="walkie.willQueue">
        <source>%1 gets what you say as a voice note</source>
        <translation>%1 recevra ce que tu dis en note vocale</translation>
    </message>
    <message id="walkie.backgroundHint">
        <source>Heard right away, even with the app in the background</source>
        <translation>On t’entend tout de suite, même si l’appli est en arrière-plan</translation>
    </message>
    <message id="walkie.partnerMuted">
        <source>%1 has muted the speaker: you are not heard now</source>
        <translation>%1 a coupé le haut-parleur&#xa0;: on ne t’entend pas pour l’instant</translation>
    </message>
    <message id="walkie.lock">
        <source>Lock</source>
        <translation>Verrouiller</translation>
    </message>
    <message id="walkie.heart">
        <source>Heart</source>
        <translation>Cœur</translation>
    </message>
    <message id="header.encrypted">
        <source>Encrypted</source>
        <translation>Chiffré</translation>
    </message>
    <message id="settings.e2e">
        <source>Encryption</source>
        <translation>Chiffrement</translation>
    </message>
    <message id="settings.e2e.waiting">
        <source>Encryption starts once both of you have been online together.</source>
        <translation>Le chiffrement démarre une fois que vous aurez été en ligne en même temps tous les deux.</translation>
    </message>
    <message id="settings.e2e.footer">
        <source>Read the safety number to each other. If both match, only the two of you can read what you send.</source>
        <translation>Lisez-vous mutuellement le numéro de sécurité. S’il est identique des deux côtés, vous seuls pouvez lire ce que vous vous envoyez.</translation>
    </message>
    <message id="settings.e2e.on">
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message id="settings.e2e.keyChanged">
        <source>Key changed</source>
        <translation>Clé modifiée</translation>
    </message>
    <message id="settings.e2e.off">
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message id="settings.e2e.safety">
        <source>Safety number</source>
        <translation>Numéro de sécurité</translation>
    </message>
    <message id="settings.e2e.trust">
        <source>Trust the new key</source>
        <translation>Faire confiance à la nouvelle clé</translation>
    </message>
    <message id="settings.e2e.sendClear">
        <source>Send unencrypted</source>
        <translation>Envoyer sans chiffrement</translation>
    </message>
    <message id="toast.encryptionStopped">
        <source>%1 stopped encrypting. Nothing is sent until you allow sending unencrypted in the settings.</source>
        <translation>%1 a arrêté le chiffrement. Rien n’est envoyé tant que tu n’autorises pas l’envoi sans chiffrement dans les réglages.</translation>
    </message>
    <message id="toast.partnerKeyChanged">
        <source>%1&apos;s security key changed. Compare the safety number in the settings.</source>
        <translation>La clé de sécurité de %1 a changé. Compare le numéro de sécurité dans les réglages.</translation>
    </message>
    <message id="problem.partnerKeyChanged">
        <source>Your partner&apos;s security key changed. Compare the safety number before you trust it.</source>
        <translation>La clé de sécurité de ta moitié a changé. Compare le numéro de sécurité avant de l’accepter.</translation>
    </message>
    <message id="problem.encryptionStopped">
        <source>Your partner stopped encrypting. Notes wait until you allow sending them unencrypted.</source>
        <translation>Ta moitié a arrêté le chiffrement. Les notes attendent que tu autorises leur envoi sans chiffrement.</translation>
    </message>
    <message id="settings.e2e.status">
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message id="sheet.close">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="link.retry">
        <source>Retry now</source>
        <translation>Réessayer</translation>
    </message>
    <message id="onb.join.noCode">
        <source>No code in what you pasted. A code looks like ABCD-2345.</source>
        <translation>Aucun code dans ce que tu as collé. Un code ressemble à ABCD-2345.</translation>
    </message>
    <message id="pairing.ended">
        <source>%1 ended the pairing on their side. Your notes stay here until you unpair.</source>
        <translation>%1 a mis fin à l’association de son côté. Tes notes restent ici jusqu’à ce que tu choisisses «&#xa0;Dissocier&#xa0;».</translation>
    </message>
    <message id="pairing.unanswered">
        <source>No one has opened this code yet: check it with your partner.</source>
        <translation>Personne n’a encore ouvert ce code&#xa0;: vérifie-le avec ta moitié.</translation>
    </message>
    <message id="settings.quit">
        <source>Quit Amarel</source>
        <translation>Quitter Amarel</translation>
    </message>
    <message id="notify.background.title">
        <source>Amarel keeps listening</source>
        <translation>Amarel reste à l’écoute</translation>
    </message>
    <message id="notify.background.body">
        <source>%1 can still reach you. To quit, press Ctrl+Q in the window or use Quit in the settings.</source>
        <translation>%1 peut toujours te joindre. Pour quitter, appuie sur Ctrl+Q dans la fenêtre ou choisis «&#xa0;Quitter Amarel&#xa0;» dans les réglages.</translation>
    </message>
    <message id="toast.pairingEnded">
        <source>%1 ended the pairing</source>
        <translation>%1 a mis fin à l’association</translation>
    </message>
    <message id="server.invalid">
        <source>This is not a relay address. It looks like wss://relay.example.org</source>
        <translation>Ce n’est pas une adresse de relais. Exemple&#xa0;: wss://relay.example.org</translation>
    </message>
    <message id="server.missing">
        <source>Enter the address of a relay server. Both of you must use the same one.</source>
        <translation>Saisis l’adresse d’un serveur relais. Vous devez utiliser le même tous les deux.</translation>
    </message>
    <message id="server.scheme">
        <source>A relay address begins with wss:// (or ws:// on this computer or your home network).</source>
        <translation>Une adresse de relais commence par wss:// (ou ws:// sur cet ordinateur ou ton réseau domestique).</translation>
    </message>
    <message id="server.plain">
        <source>Unencrypted ws:// is only for this computer or your home network: use wss://%1</source>
        <translation>ws:// sans chiffrement est réservé à cet ordinateur ou à ton réseau domestique&#xa0;: utilise wss://%1</translation>
    </message>
    <message id="link.offline">
        <source>No network. Amarel connects as soon as the network is back.</source>
        <translation>Pas de réseau. Amarel se connectera dès que le réseau sera revenu.</translation>
    </message>
    <message id="link.tls">
        <source>The secure connection to %1 failed: its certificate is not trusted.</source>
        <translation>La connexion sécurisée à %1 a échoué&#xa0;: son certificat n’est pas reconnu comme fiable.</translation>
    </message>
    <message id="link.unreachable">
        <source>Cannot reach the relay at %1. Check the address and that it is running.</source>
        <translation>Impossible de joindre le relais sur %1. Vérifie l’adresse et qu’il est bien en marche.</translation>
    </message>
    <message id="link.refused403">
        <source>The relay refused this device (403): another device holds its place in this pairing. Pair again to talk from here.</source>
        <translation>Le relais a refusé cet appareil (403)&#xa0;: un autre appareil occupe sa place dans cette association. Refais l’association pour parler d’ici.</translation>
    </message>
    <message id="link.busy">
        <source>The relay is busy (%1). Amarel tries again shortly.</source>
        <translation>Le relais est occupé (%1). Amarel réessaie dans un instant.</translation>
    </message>
    <message id="link.notRelay">
        <source>This server has no relay rooms (404): check the relay address.</source>
        <translation>Ce serveur n’a pas de salons de relais (404)&#xa0;: vérifie l’adresse du relais.</translation>
    </message>
    <message id="link.refused">
        <source>The relay refused the connection (HTTP %1).</source>
        <translation>Le relais a refusé la connexion (HTTP %1).</translation>
    </message>
    <message id="toast.noMicrophone">
        <source>No microphone available: the sound server is not running or has no input.</source>
        <translation>Aucun micro disponible&#xa0;: le serveur de son ne tourne pas ou n’a pas d’entrée.</translation>
    </message>
    <message id="onb.server.builtIn">
        <source>This build comes with the relay %1. Both of you must use the same one.</source>
        <translation>Cette version est fournie avec le relais %1. Vous devez utiliser le même tous les deux.</translation>
    </message>
    <message id="onb.server.needed">
        <source>Amarel talks through a relay server: enter its address. Both of you must use the same one.</source>
        <translation>Amarel passe par un serveur relais&#xa0;: saisis son adresse. Vous devez utiliser le même tous les deux.</translation>
    </message>
    <message id="notes.overflow">
        <source>Too long for one note: Send sends the first part and keeps the rest here.</source>
        <translation>Trop long pour une seule note&#xa0;: «&#xa0;Envoyer&#xa0;» envoie le début et garde la suite ici.</translation>
    </message>
    <message id="notes.copy">
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message id="settings.e2e.newSafety">
        <source>Safety number of the new key</source>
        <translation>Numéro de sécurité de la nouvelle clé</translation>
    </message>
    <message id="settings.e2e.trust.confirm">
        <source>Trust the new key only if %1&apos;s device shows this same safety number:</source>
        <translation>Ne fais confiance à la nouvelle clé que si l’appareil de %1 affiche ce même numéro de sécurité&#xa0;:</translation>
    </message>
    <message id="settings.e2e.trust.yes">
        <source>The numbers match: trust</source>
        <translation>Les numéros concordent&#xa0;: faire confiance</translation>
    </message>
    <message id="pairing.savingSecret">
        <source>Saving the pairing to your keyring… If it asks for a password, answer it there.</source>
        <translation>Enregistrement de l’association dans ton trousseau… S’il demande un mot de passe, réponds dans sa fenêtre.</translation>
    </message>
    <message id="notes.keptFromTalk">
        <source>Kept from live talk</source>
        <translation>Gardée de la conversation</translation>
    </message>
    <message id="toast.cantReplay">
        <source>What was said cannot be played now</source>
        <translation>Impossible de réécouter pour l’instant</translation>
    </message>
    <message id="toast.nothingToKeep">
        <source>There is no talk to keep</source>
        <translation>Rien à garder pour l’instant</translation>
    </message>
    <message id="toast.keptAsNote">
        <source>Kept as a voice note</source>
        <translation>Gardé en note vocale</translation>
    </message>
    <message id="walkie.replayJustNow">
        <source>%1 s · just now</source>
        <translation>%1 s · à l’instant</translation>
    </message>
    <message id="walkie.replayMinutes">
        <source>%1 s · %2 min ago</source>
        <translation>%1 s · il y a %2 min</translation>
    </message>
    <message id="walkie.replayHours">
        <source>%1 s · %2 h ago</source>
        <translation>%1 s · il y a %2 h</translation>
    </message>
    <message id="walkie.replayStop">
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message id="walkie.replay">
        <source>Replay</source>
        <translation>Réécouter</translation>
    </message>
    <message id="walkie.keepAsNote">
        <source>Keep as note</source>
        <translation>Garder en note vocale</translation>
    </message>
    <message id="a11y.touchPad">
        <source>Touch pad</source>
        <translation>Zone tactile</translation>
    </message>
    <message id="a11y.voiceNote">
        <source>voice note, %1 seconds</source>
        <translation>note vocale, %1 secondes</translation>
    </message>
    <message id="a11y.noteSending">
        <source>sending</source>
        <translation>envoi en cours</translation>
    </message>
    <message id="a11y.noteStored">
        <source>saved for later</source>
        <translation>gardée pour plus tard</translation>
    </message>
    <message id="a11y.noteDelivered">
        <source>delivered</source>
        <translation>remise</translation>
    </message>
    <message id="a11y.note">
        <source>%1, %2: %3</source>
        <translation>%1, %2 : %3</translation>
    </message>
    <message id="a11y.noteWithState">
        <source>%1, %2, %3: %4</source>
        <translation>%1, %2, %3 : %4</translation>
    </message>
    <message id="a11y.partnerStopped">
        <source>%1 stopped talking</source>
        <translation>%1 a fini de parler</translation>
    </message>
    <message id="a11y.noteArrived">
        <source>New note: %1</source>
        <translation>Nouvelle note : %1</translation>
    </message>
    <message id="a11y.padKeys">
        <source>Arrow keys: up and down for strength, left and right for sharpness; Enter starts and stops</source>
        <translation>Flèches : haut et bas pour la force, gauche et droite pour la netteté ; Entrée commence et arrête</translation>
    </message>
    <message id="a11y.padValues">
        <source>Strength %1 %, sharpness %2 %</source>
        <translation>Force %1 %, netteté %2 %</translation>
    </message>
</context>
</TS>

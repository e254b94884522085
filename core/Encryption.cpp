// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Encryption.h"

#include "core/Localized.h"
#include "link/RelayClient.h"
#include "platform/BundleInfo.h"

namespace amarel {

Encryption::Encryption(Preferences& prefs, SecretStore& secrets, const BundleInfo& bundle,
                       RelayClient& relay, QObject* parent)
    : QObject(parent)
    , m_relay(relay)
    , m_e2e(prefs, secrets, switchedOn(bundle)) {
    m_e2e.identityDropped = [this] { emit changed(); };
}

bool Encryption::switchedOn(const BundleInfo& bundle) {
    // Like the push-to-talk switch: only an explicit "NO" turns it off.
    const QJsonValue value = bundle.value(QStringLiteral("AmarelE2EEnabled"));
    return !(value.isString() && value.toString().toUpper() == QLatin1String("NO"));
}

QString Encryption::lines(const QString& number) {
    // Three groups per line: easy to read aloud.
    const QStringList groups = number.split(QLatin1Char(' '));
    QString text;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i > 0)
            text += i % 3 == 0 ? QStringLiteral("\n") : QStringLiteral("  ");
        text += groups.at(i);
    }
    return text;
}

QString Encryption::shownSafetyNumber() const {
    return m_e2e.keyChanged() ? m_e2e.newSafetyNumber() : m_e2e.safetyNumber();
}

bool Encryption::send(const Msg& msg) {
    const std::optional<Msg> out = m_e2e.outgoing(msg);
    return out && m_relay.send(*out);
}

void Encryption::sendFrame(const QByteArray& frame) {
    const QByteArray out = m_e2e.outgoingFrame(frame);
    if (!out.isEmpty())
        m_relay.sendAudio(out);
}

void Encryption::acknowledge(const QString& id) {
    Msg msg(MsgType::ack);
    msg.id = id;
    send(msg);
}

std::optional<Msg> Encryption::receive(const Msg& wire) {
    EndToEnd::Incoming in = m_e2e.incoming(wire);
    if (in.verdict != EndToEnd::Verdict::refused)
        return in.msg;
    refused(wire);
    return std::nullopt;
}

void Encryption::refused(const Msg& msg) {
    // An unsealed message refused while both sides seal is none of the partner's: nothing to
    // acknowledge (a partner that stopped sealing says so in its hello first).
    if (!msg.enc)
        return;
    // While a changed key waits for the person's decision, what the relay keeps stays there:
    // it opens once the key is trusted and the relay delivers it again.
    if (m_e2e.keyChanged())
        return;
    // Acknowledged so that the relay does not deliver it again and again.
    if (msg.id && !msg.id->isEmpty() && msg.type() != MsgType::ack)
        acknowledge(*msg.id);
}

void Encryption::setSendClearAllowed(bool allowed) {
    if (allowed == m_e2e.clearAllowed())
        return;
    m_e2e.setClearAllowed(allowed);
    emit changed();
    // What was kept back for the partner goes out now: its notes and our state.
    if (allowed) {
        if (effects.resendState)
            effects.resendState();
        if (effects.resendNotes)
            effects.resendNotes();
    }
}

bool Encryption::trustPartnerKey(const QString& newSafetyNumber) {
    if (!m_e2e.trustNewKey(newSafetyNumber))
        return false;
    emit changed();
    // What the partner could not open under its old key comes again.
    if (effects.resendState)
        effects.resendState();
    if (effects.resendNotes)
        effects.resendNotes();
    return true;
}

void Encryption::startFresh(const QString& role) {
    // A fresh identity for every pairing; nothing of an earlier partner is kept.
    m_e2e.forget(false);
    m_e2e.load(role);
    m_e2e.create();
    emit changed();
}

void Encryption::load(const QString& role) {
    m_e2e.load(role);
    emit changed();
}

void Encryption::forget() {
    m_e2e.forget();
    emit changed();
}

void Encryption::toast(const char* id) {
    if (effects.toast)
        effects.toast(localized(id, effects.partnerName ? effects.partnerName() : QString()));
}

void Encryption::partnerOffered(const Msg& hello) {
    const EndToEnd::Change change = m_e2e.partnerHello(hello);
    // Also without a change: the first pin after pairing shows the safety number.
    emit changed();
    switch (change) {
    case EndToEnd::Change::none:
        return;
    case EndToEnd::Change::started:
        // What waited for encryption goes out sealed; the partner may have refused our state
        // sent in the clear before it knew our key.
        if (effects.resendState)
            effects.resendState();
        if (effects.resendNotes)
            effects.resendNotes();
        return;
    case EndToEnd::Change::stopped:
        // The partner could not open the states sent since it stopped (they go only once the
        // person allows the clear).
        if (effects.resendState)
            effects.resendState();
        //% "%1 stopped encrypting. Nothing is sent until you allow sending unencrypted in the "
        //% "settings."
        toast(QT_TRID_NOOP("toast.encryptionStopped"));
        return;
    case EndToEnd::Change::keyChanged:
        //% "%1's security key changed. Compare the safety number in the settings."
        toast(QT_TRID_NOOP("toast.partnerKeyChanged"));
        return;
    }
}

} // namespace amarel

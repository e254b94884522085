// Encryption with the partner as the model sees it: every message and frame to the partner
// passes through the end-to-end layer, every sealed one from it is opened there first.
#include "core/AppModel.h"

#include "core/Localized.h"
#include "platform/BundleInfo.h"

namespace amarel {

bool AppModel::encryptionSwitchedOn(const BundleInfo& bundle) {
    // Like the push-to-talk switch: only an explicit "NO" turns it off.
    const QJsonValue value = bundle.value(QStringLiteral("AmarelE2EEnabled"));
    return !(value.isString() && value.toString().toUpper() == QLatin1String("NO"));
}

bool AppModel::sendToPartner(const Msg& msg) {
    const std::optional<Msg> out = m_e2e.outgoing(msg);
    return out && m_relay.send(*out);
}

void AppModel::sendFrameToPartner(const QByteArray& frame) {
    const QByteArray out = m_e2e.outgoingFrame(frame);
    if (!out.isEmpty())
        m_relay.sendAudio(out);
}

void AppModel::refused(const Msg& msg) {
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
        ack(*msg.id);
}

bool AppModel::encryptionOn() const {
    return m_e2e.on();
}

QString AppModel::safetyNumber() const {
    return m_e2e.safetyNumber();
}

QString AppModel::newSafetyNumber() const {
    return m_e2e.newSafetyNumber();
}

bool AppModel::partnerKeyChanged() const {
    return m_e2e.keyChanged();
}

bool AppModel::encryptionStopped() const {
    return m_e2e.stopped();
}

bool AppModel::sendClearAllowed() const {
    return m_e2e.clearAllowed();
}

void AppModel::setSendClearAllowed(bool allowed) {
    if (allowed == m_e2e.clearAllowed())
        return;
    m_e2e.setClearAllowed(allowed);
    emit encryptionChanged();
    // What was kept back for the partner goes out now: its notes and our state.
    if (allowed) {
        sendState();
        flushPending();
    }
}

bool AppModel::trustPartnerKey(const QString& newSafetyNumber) {
    if (!m_e2e.trustNewKey(newSafetyNumber))
        return false;
    encryptionDidChange();
    // What the partner could not open under its old key comes again.
    sendState();
    flushPending();
    return true;
}

void AppModel::loadEncryption() {
    if (m_paired)
        m_e2e.load(m_role);
    encryptionDidChange();
}

void AppModel::forgetEncryption() {
    m_e2e.forget();
    encryptionDidChange();
}

void AppModel::encryptionDidChange() {
    setProblem(Problem::partnerKeyChanged, m_e2e.keyChanged());
    setProblem(Problem::encryptionStopped, m_e2e.stopped() && !m_e2e.keyChanged());
    emit encryptionChanged();
}

void AppModel::partnerOffered(const Msg& hello) {
    switch (m_e2e.partnerHello(hello)) {
    case EndToEnd::Change::none:
        // The first pin after pairing shows the safety number.
        encryptionDidChange();
        return;
    case EndToEnd::Change::started:
        encryptionDidChange();
        // What waited for encryption goes out sealed; the partner may have refused our state
        // sent in the clear before it knew our key.
        sendState();
        flushPending();
        return;
    case EndToEnd::Change::stopped:
        encryptionDidChange();
        // The partner could not open the states sent since it stopped (they go only once the
        // person allows the clear).
        sendState();
        //% "%1 stopped encrypting. Nothing is sent until you allow sending unencrypted in the "
        //% "settings."
        showToast(localized(QT_TRID_NOOP("toast.encryptionStopped"), partnerDisplayName()));
        return;
    case EndToEnd::Change::keyChanged:
        encryptionDidChange();
        //% "%1's security key changed. Compare the safety number in the settings."
        showToast(localized(QT_TRID_NOOP("toast.partnerKeyChanged"), partnerDisplayName()));
        return;
    }
}

} // namespace amarel

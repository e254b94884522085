// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/EndToEnd.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace amarel {

class BundleInfo;
class RelayClient;

// Encryption with the partner as the screens see it, and the one way out to the partner: every
// message and frame passes through the end-to-end layer, every sealed one from it is opened
// there first. The safety number is the one of the pinned key ("" before any); while a changed
// key waits, `newSafetyNumber` is the one it would give.
class Encryption final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.encryption")
    // On while what goes to the partner is sealed and no changed key waits.
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(QString safetyNumber READ safetyNumber NOTIFY changed)
    Q_PROPERTY(QString newSafetyNumber READ newSafetyNumber NOTIFY changed)
    // The number to compare now: the changed key's while one waits, the pinned one's otherwise.
    Q_PROPERTY(QString shownSafetyNumber READ shownSafetyNumber NOTIFY changed)
    Q_PROPERTY(bool partnerKeyChanged READ partnerKeyChanged NOTIFY changed)
    Q_PROPERTY(bool stopped READ stopped NOTIFY changed)
    // The choice to send unencrypted to a partner that stopped encrypting.
    Q_PROPERTY(bool sendClearAllowed READ sendClearAllowed WRITE setSendClearAllowed NOTIFY changed)

public:
    struct Effects {
        // The partner's name as the toasts say it.
        std::function<QString()> partnerName;
        std::function<void(const QString&)> toast;
        // What was kept back for the partner may go now: our state and the pending notes.
        std::function<void()> resendState;
        std::function<void()> resendNotes;
    };

    Encryption(Preferences& prefs, SecretStore& secrets, const BundleInfo& bundle,
               RelayClient& relay, QObject* parent = nullptr);

    Effects effects;

    // The bundle entry "AmarelE2EEnabled" is not "NO".
    static bool switchedOn(const BundleInfo& bundle);
    // A safety number as the screens show it: three groups per line, two spaces between them.
    Q_INVOKABLE static QString lines(const QString& number);

    bool on() const { return m_e2e.on(); }
    QString safetyNumber() const { return m_e2e.safetyNumber(); }
    QString newSafetyNumber() const { return m_e2e.newSafetyNumber(); }
    QString shownSafetyNumber() const;
    bool partnerKeyChanged() const { return m_e2e.keyChanged(); }
    bool stopped() const { return m_e2e.stopped(); }
    bool sendClearAllowed() const { return m_e2e.clearAllowed(); }
    void setSendClearAllowed(bool allowed);
    // Takes the partner's changed key as its own from now on, when `newSafetyNumber` is the
    // number that key gives (what the person compared); false otherwise.
    Q_INVOKABLE bool trustPartnerKey(const QString& newSafetyNumber);
    const EndToEnd& endToEnd() const { return m_e2e; }

    // To the partner, sealed when it must be: false when the client did not take it.
    bool send(const Msg& msg);
    void sendFrame(const QByteArray& frame);
    // Tells the relay that the message with this id arrived (it lets its copy go).
    void acknowledge(const QString& id);

    // From the partner: what opened (or came clear and may), or a refusal handled here.
    std::optional<Msg> receive(const Msg& wire);
    std::optional<QByteArray> receiveFrame(const QByteArray& frame) {
        return m_e2e.incomingFrame(frame);
    }
    // What the partner's hello offered.
    void partnerOffered(const Msg& hello);

    // Pairing: a fresh identity for a new pairing, what is kept of the current one, or
    // nothing of the one that ended.
    void startFresh(const QString& role);
    void load(const QString& role);
    void forget();

signals:
    void changed();

private:
    void refused(const Msg& msg);
    void toast(const char* id);

    RelayClient& m_relay;
    EndToEnd m_e2e;
};

} // namespace amarel

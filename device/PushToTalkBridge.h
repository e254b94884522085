// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/BundleInfo.h"
#include "platform/PushToTalkPortal.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QUuid>
#include <functional>
#include <memory>

namespace amarel {

// The state of the system push-to-talk channel (`PushToTalkBridge::Status`).
struct PushToTalkStatus {
    Q_GADGET
    // "failed", "disabled", "starting" or "joined"; `text` only for failed.
    Q_PROPERTY(QString state READ stateName)
    Q_PROPERTY(QString text MEMBER text)

public:
    enum class Kind { failed, disabled, starting, joined };
    Kind kind = Kind::disabled;
    QString text; // only for failed

    static PushToTalkStatus failed(QString text) { return {Kind::failed, std::move(text)}; }
    static PushToTalkStatus disabled() { return {Kind::disabled, {}}; }
    static PushToTalkStatus starting() { return {Kind::starting, {}}; }
    static PushToTalkStatus joined() { return {Kind::joined, {}}; }
    // Two failed values are equal when their texts are.
    bool operator==(const PushToTalkStatus& other) const {
        return kind == other.kind && (kind != Kind::failed || text == other.text);
    }
    QString toString() const;
    QString stateName() const {
        return kind == Kind::failed ? QStringLiteral("failed") : toString();
    }
};

// Joins the system push-to-talk channel of the pair and turns it into a status and four
// callbacks. Main thread; the callbacks always come from the event loop, never from inside
// the call that caused them. On Linux there is no push and no ephemeral push token, so
// `onToken` never fires.
class PushToTalkBridge : public QObject {
    Q_OBJECT
public:
    using Status = PushToTalkStatus;

    PushToTalkBridge(const QString& code, std::unique_ptr<PushToTalkPortal> portal,
                     const BundleInfo& bundle = BundleInfo::main(), QObject* parent = nullptr);
    ~PushToTalkBridge() override;

    // "AmarelPTTEnabled" holds a string whose upper case is "YES"; read anew on every call.
    static bool isEnabledInBuild();
    static bool isEnabledInBuild(const BundleInfo& bundle);
    // The first 16 bytes of SHA-256 over the code's UTF-8 bytes, in order, bits untouched.
    static QUuid channelUUID(const QString& code);
    QUuid channelUUID() const { return m_channelUUID; }

    Status status() const { return m_status; }
    QString partnerName() const { return m_partnerName; }
    void setPartnerName(const QString& name) { m_partnerName = name; }
    // "Amarel · " followed by the partner's name.
    QString descriptorName() const;
    // The speaker a push payload names ("speaker" when it is a string), else the partner.
    QString participantName(const QJsonObject& pushPayload) const;

    void start();
    // True when joined: the transmission then begins through onBeginTransmitting.
    bool requestBeginTransmitting();
    void stopTransmitting();

    std::function<void(const Status&)> onStatus;
    std::function<void(const QByteArray&)> onToken;
    std::function<void()> onBeginTransmitting;
    std::function<void()> onEndTransmitting;

private:
    void setStatus(const Status& status);
    void sessionCreated(const QString& failure);
    void beginTransmitting();
    void endTransmitting();
    void later(std::function<void()> fn);

    std::unique_ptr<PushToTalkPortal> m_portal;
    const BundleInfo& m_bundle;
    Status m_status;
    QString m_partnerName = QStringLiteral("Amarel");
    QUuid m_channelUUID;
    // The session exists: what the platform calls the channel manager.
    bool m_manager = false;
    bool m_transmitting = false;
};

} // namespace amarel

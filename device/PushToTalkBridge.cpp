// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/PushToTalkBridge.h"

#include <QCryptographicHash>
#include <QLoggingCategory>

namespace amarel {

namespace {
Q_LOGGING_CATEGORY(lcPtt, "amarel.device")
}

QString PushToTalkBridge::Status::toString() const {
    switch (kind) {
    case Kind::failed:
        return QStringLiteral("failed(%1)").arg(text);
    case Kind::disabled:
        return QStringLiteral("disabled");
    case Kind::starting:
        return QStringLiteral("starting");
    case Kind::joined:
        return QStringLiteral("joined");
    }
    return {};
}

PushToTalkBridge::PushToTalkBridge(const QString& code, std::unique_ptr<PushToTalkPortal> portal,
                                   const BundleInfo& bundle, QObject* parent)
    : QObject(parent)
    , m_portal(std::move(portal))
    , m_bundle(bundle)
    , m_channelUUID(channelUUID(code)) {
    if (!m_portal)
        return;
    // The portal answers from its own D-Bus callbacks; each answer is moved to a fresh turn of
    // the event loop, as the platform's delegate calls are moved to the main queue.
    m_portal->setHandlers({
        [this](const QString& failure) { later([this, failure] { sessionCreated(failure); }); },
        [this] { later([this] { setStatus(Status::joined()); }); },
        [this] { later([this] { beginTransmitting(); }); },
        [this] { later([this] { endTransmitting(); }); },
        [this] {
            later([this] {
                // A transmission the system began cannot end by itself once the session is
                // gone: end it here so the program does not keep talking.
                endTransmitting();
                setStatus(Status::failed(QStringLiteral("left")));
            });
        },
    });
}

PushToTalkBridge::~PushToTalkBridge() {
    if (m_portal)
        m_portal->setHandlers({});
}

bool PushToTalkBridge::isEnabledInBuild() {
    return isEnabledInBuild(BundleInfo::main());
}

bool PushToTalkBridge::isEnabledInBuild(const BundleInfo& bundle) {
    const QJsonValue value = bundle.value(QStringLiteral("AmarelPTTEnabled"));
    return value.isString() && value.toString().toUpper() == QLatin1String("YES");
}

QUuid PushToTalkBridge::channelUUID(const QString& code) {
    const QByteArray digest = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256);
    return QUuid::fromRfc4122(digest.left(16));
}

QString PushToTalkBridge::descriptorName() const {
    return QStringLiteral("Amarel \u00B7 ") + m_partnerName;
}

QString PushToTalkBridge::participantName(const QJsonObject& pushPayload) const {
    const QJsonValue speaker = pushPayload.value(QStringLiteral("speaker"));
    return speaker.isString() ? speaker.toString() : m_partnerName;
}

void PushToTalkBridge::start() {
    if (!isEnabledInBuild(m_bundle)) {
        setStatus(Status::disabled());
        return;
    }
    setStatus(Status::starting());
    if (!m_portal) {
        later([this] { sessionCreated(QStringLiteral("no push-to-talk service")); });
        return;
    }
    m_portal->createSession();
}

bool PushToTalkBridge::requestBeginTransmitting() {
    if (m_status.kind != Status::Kind::joined || !m_manager)
        return false;
    // The desktop has no request to begin: the program's own button is granted at once, and
    // the begin arrives like one the system reports.
    later([this] { beginTransmitting(); });
    return true;
}

void PushToTalkBridge::stopTransmitting() {
    if (m_manager)
        later([this] { endTransmitting(); });
}

void PushToTalkBridge::setStatus(const Status& status) {
    m_status = status;
    qCDebug(lcPtt) << "push-to-talk" << status.toString();
    if (onStatus)
        onStatus(m_status);
}

void PushToTalkBridge::sessionCreated(const QString& failure) {
    if (!failure.isEmpty()) {
        setStatus(Status::failed(failure));
        return;
    }
    m_manager = true;
    m_portal->bindTalkShortcut(descriptorName());
}

void PushToTalkBridge::beginTransmitting() {
    if (m_transmitting)
        return;
    m_transmitting = true;
    if (onBeginTransmitting)
        onBeginTransmitting();
}

void PushToTalkBridge::endTransmitting() {
    if (!m_transmitting)
        return;
    m_transmitting = false;
    if (onEndTransmitting)
        onEndTransmitting();
}

void PushToTalkBridge::later(std::function<void()> fn) {
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

} // namespace amarel

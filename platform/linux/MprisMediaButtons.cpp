// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/MprisMediaButtons.h"

#include "platform/IntentBridge.h"
#include "platform/Profile.h"
#include "platform/linux/MprisAdaptors.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLoggingCategory>

namespace amarel {
namespace {
Q_LOGGING_CATEGORY(lcMpris, "amarel.device")
} // namespace

// Constant metadata: a fixed track id object path and the title, whatever the talk state.
QVariantMap MprisPlayerAdaptor::metadata() const {
    // A player without a track still names one; shells show the title under the buttons.
    return {{QStringLiteral("mpris:trackid"),
             QVariant::fromValue(QDBusObjectPath("/org/amarel/Amarel/talk"))},
            {QStringLiteral("xesam:title"), QStringLiteral("Amarel")}};
}

// Nothing appears on the bus until registerPlayer() succeeds.
MprisMediaButtons::MprisMediaButtons(QDBusConnection connection, QString busName)
    : m_connection(std::move(connection))
    , m_busName(std::move(busName)) {}

MprisMediaButtons::~MprisMediaButtons() {
    unregisterPlayer();
}

// Returns true at once when already registered. The object is exported before the name is claimed,
// and each failure undoes the earlier step, so a false result leaves nothing exported and m_root
// null.
bool MprisMediaButtons::registerPlayer() {
    if (m_root)
        return true;
    if (!m_connection.isConnected()) {
        qCDebug(lcMpris) << "no session bus for the media buttons";
        return false;
    }
    // Both adaptors are created with the root as parent, so deleting the root removes them too.
    auto* root = new QObject;
    new MprisRootAdaptor(root);
    // The lambdas read m_onPress and m_playing when called, so later setOnPress() and setPlaying()
    // calls take effect. They capture this, which is why the root is deleted in unregisterPlayer()
    // before this object goes.
    new MprisPlayerAdaptor(
        root,
        [this](MediaPress what) {
            if (m_onPress)
                m_onPress(what);
        },
        [this] { return m_playing; });
    if (!m_connection.registerObject(QString::fromLatin1(objectPath), root,
                                     QDBusConnection::ExportAdaptors)) {
        qCDebug(lcMpris) << "the MPRIS object path is taken";
        delete root;
        return false;
    }
    // When the name cannot be owned, the already exported object is withdrawn again, leaving the
    // connection as it was.
    if (!m_connection.registerService(m_busName)) {
        qCDebug(lcMpris) << "cannot own" << m_busName;
        m_connection.unregisterObject(QString::fromLatin1(objectPath));
        delete root;
        return false;
    }
    m_root = root;
    return true;
}

void MprisMediaButtons::setPlaying(bool playing) {
    // The status is remembered even while unregistered, so PlaybackStatus is right from the moment
    // of registration. Only the signal needs a registered player.
    if (playing == m_playing)
        return;
    m_playing = playing;
    if (!m_root)
        return;
    // Shells and "pause all players" scripts follow the status through this signal.
    QDBusMessage changed = QDBusMessage::createSignal(
        QString::fromLatin1(objectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The arguments follow PropertiesChanged: the interface name, the changed properties, and an
    // empty list of invalidated names.
    changed.setArguments(
        {QStringLiteral("org.mpris.MediaPlayer2.Player"),
         QVariantMap{{QStringLiteral("PlaybackStatus"), MprisPlayerAdaptor::statusName(playing)}},
         QStringList()});
    m_connection.send(changed);
}

void MprisMediaButtons::unregisterPlayer() {
    if (!m_root)
        return;
    // The name is released before the object is withdrawn, the reverse of the order
    // registerPlayer() uses.
    m_connection.unregisterService(m_busName);
    m_connection.unregisterObject(QString::fromLatin1(objectPath));
    delete m_root;
    m_root = nullptr;
}

QString MprisMediaButtons::busNameFor(const Profile& profile) {
    // The suffix is whatever the profile's instance name has beyond the standard name's length. If
    // the standard name had 20 characters and the profile's 25, its last 5 characters are
    // appended. For the standard profile the suffix is empty.
    const QString standard = instanceBusName(Profile::standard());
    const QString suffix = instanceBusName(profile).mid(standard.size());
    return QStringLiteral("org.mpris.MediaPlayer2.amarel") + suffix;
}

std::unique_ptr<MediaButtons> MediaButtons::createDefault(const Profile& profile) {
    // Every profile's player lives on the session bus.
    return std::make_unique<MprisMediaButtons>(QDBusConnection::sessionBus(),
                                               MprisMediaButtons::busNameFor(profile));
}

} // namespace amarel

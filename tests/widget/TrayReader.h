// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QMap>
#include <QTest>

// A StatusNotifierItem read as a tray host reads it.
namespace trayreader {

// The reply of a call to the item; the item may live in the caller's own thread.
inline QDBusMessage call(QDBusConnection& connection, const QString& service,
                         const QString& interface, const QString& method,
                         const QVariantList& arguments) {
    // The object path is fixed at /StatusNotifierItem. Only the service name varies between items.
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, QStringLiteral("/StatusNotifierItem"), interface, method);
    message.setArguments(arguments);
    // The call is made asynchronously and `qWaitFor` spins the event loop, so an item served by
    // this same thread can answer. After 20 s without an answer, the result is an empty, invalid
    // message.
    QDBusPendingCallWatcher watcher(connection.asyncCall(message));
    if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 20000))
        return {};
    return watcher.reply();
}

// Unwraps the variant from Properties.Get. Any error reply gives an invalid QVariant.
inline QVariant property(QDBusConnection& connection, const QString& service, const QString& name) {
    const QDBusMessage reply =
        call(connection, service, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {QStringLiteral("org.kde.StatusNotifierItem"), name});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// The item's images by width (ARGB32 in network byte order on the bus).
inline QMap<int, QImage> icons(QDBusConnection& connection, const QString& service) {
    const QDBusArgument argument =
        property(connection, service, QStringLiteral("IconPixmap")).value<QDBusArgument>();
    QMap<int, QImage> images;
    // A missing or non-array property gives an empty map.
    if (argument.currentType() != QDBusArgument::ArrayType)
        return images;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0, height = 0;
        QByteArray bytes;
        argument.beginStructure();
        // Each entry is (iiay): width, height and the raw pixel bytes.
        argument >> width >> height >> bytes;
        argument.endStructure();
        // Entries whose byte count does not match the size are skipped. Example: 22×22 needs
        // 22·22·4 = 1936 bytes.
        if (width <= 0 || height <= 0 || bytes.size() != width * height * 4)
            continue;
        QImage image(width, height, QImage::Format_ARGB32);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uchar* p = data + 4 * (y * width + x);
                // On the bus each pixel is A, R, G, B in that order, so p[0] is the alpha and goes
                // last into `qRgba`.
                image.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
            }
        // If two images have the same width, the later one replaces the earlier.
        images.insert(width, image);
    }
    argument.endArray();
    return images;
}

// Title and text of the item's tooltip, joined.
inline QString toolTip(QDBusConnection& connection, const QString& service) {
    // ToolTip is (s a(iiay) s s): icon name, icon images, title, text.
    const QDBusArgument tip =
        property(connection, service, QStringLiteral("ToolTip")).value<QDBusArgument>();
    if (tip.currentType() != QDBusArgument::StructureType)
        return {};
    QString iconName, title, text;
    tip.beginStructure();
    tip >> iconName;
    tip.beginArray();
    // The icon images must be read past, even though they are discarded, before the title and text
    // can be reached.
    while (!tip.atEnd()) {
        int width = 0, height = 0;
        QByteArray bytes;
        tip.beginStructure();
        tip >> width >> height >> bytes;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    // When the property is not a structure, the early return above gives an empty string, not just
    // a newline.
    return title + QLatin1Char('\n') + text;
}

} // namespace trayreader

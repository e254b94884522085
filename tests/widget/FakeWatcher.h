// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tests/device/FakeDBusService.h"

#include <QDBusVariant>
#include <QMutex>
#include <QStringList>

// The desktop's StatusNotifierWatcher with a host registered, recording the items that
// register. Qt reads IsStatusNotifierHostRegistered through introspection, so the
// introspection data lists the properties.
class FakeWatcher {
public:
    // The introspection XML is handed to the service, so Qt can find the property types it reads
    // through introspection.
    FakeWatcher()
        : m_service(QStringLiteral("org.kde.StatusNotifierWatcher"),
                    QStringLiteral("/StatusNotifierWatcher"), introspection(),
                    [this](const QDBusMessage& message, const QDBusConnection& connection) {
                        return handle(message, connection);
                    }) {}

    bool start() { return m_service.start(); }

    QStringList items() const {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

private:
    static QString introspection() {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" "
            "direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" "
            "direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "</interface>");
    }

    // `IsStatusNotifierHostRegistered` is always true and `ProtocolVersion` is 0. Every other
    // name, `RegisteredStatusNotifierItems` included, falls through to the list of registered
    // items.
    QVariant property(const QString& name) const {
        if (name == QLatin1String("IsStatusNotifierHostRegistered"))
            return true;
        if (name == QLatin1String("ProtocolVersion"))
            return 0;
        return items();
    }

    bool handle(const QDBusMessage& message, const QDBusConnection& connection) {
        const QVariantList args = message.arguments();
        // Properties.Get carries (interface, name). The interface is ignored, and the value is
        // wrapped in a QDBusVariant so it goes on the wire as a variant, as Get's signature needs.
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            message.member() == QLatin1String("Get") && args.size() == 2) {
            connection.send(message.createReply(
                QVariant::fromValue(QDBusVariant(property(args[1].toString())))));
            return true;
        }
        // Each registration appends the service string as given, repeats included. No signal is
        // emitted.
        if (message.member() == QLatin1String("RegisterStatusNotifierItem") && args.size() == 1) {
            {
                QMutexLocker lock(&m_mutex);
                m_items.append(args[0].toString());
            }
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

    mutable QMutex m_mutex;
    QStringList m_items;
    FakeDBusService m_service;
};

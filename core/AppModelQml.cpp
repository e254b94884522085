// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/AppModel.h"
#include "platform/SecretStore.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcModelQml, "amarel.model.qml")

namespace amarel {
namespace {

AppModel* qmlInstance = nullptr;

} // namespace

void AppModel::setQmlInstance(AppModel* model) {
    qmlInstance = model;
}

AppModel* AppModel::create(QQmlEngine*, QJSEngine*) {
    if (!qmlInstance) {
        qCCritical(lcModelQml) << "AppModel is used from QML before the program set it";
        return nullptr;
    }
    // The engine must never delete the process-wide model.
    QJSEngine::setObjectOwnership(qmlInstance, QJSEngine::CppOwnership);
    return qmlInstance;
}

bool AppModel::secretInKeyring() const {
    return m_secrets.isInKeyring();
}

} // namespace amarel

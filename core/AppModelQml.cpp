#include "core/AppModel.h"
#include "core/NoteListModel.h"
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

NoteListModel* AppModel::noteList() {
    if (!m_noteList)
        m_noteList = new NoteListModel(*this, this);
    return m_noteList;
}

void AppModel::setNotesVisible(bool visible) {
    if (m_notesVisible == visible)
        return;
    m_notesVisible = visible;
    emit notesVisibleChanged();
}

bool AppModel::secretInKeyring() const {
    return m_secrets.isInKeyring();
}

void AppModel::sendNudge(const QString& patternName) {
    if (const auto pattern = Haptics::patternFromRawValue(patternName))
        sendNudge(*pattern);
}

} // namespace amarel

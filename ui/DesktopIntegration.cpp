#include "ui/DesktopIntegration.h"

#include "core/AppModel.h"
#include "platform/AutostartEntry.h"
#include "platform/MediaButtons.h"
#include "platform/Profile.h"
#include "ui/SharedPreferences.h"
#include "ui/present/HeadsetTalk.h"
#include "ui/present/StartAtLogin.h"

namespace amarel {

DesktopIntegration::DesktopIntegration(AppModel& model)
    : m_autostart(AutostartEntry::createDefault(Profile::current()))
    , m_mediaButtons(MediaButtons::createDefault(Profile::current()))
    , m_startAtLogin(std::make_unique<StartAtLogin>(sharedPreferences(), *m_autostart))
    , m_headsetTalk(std::make_unique<HeadsetTalk>(sharedPreferences(), *m_mediaButtons,
                                                  [&model] { model.toggleLock(); })) {
    QObject::connect(&model, &AppModel::backgroundListeningChanged, m_startAtLogin.get(),
                     [this, &model] {
                         m_startAtLogin->backgroundListeningChanged(model.backgroundListening());
                     });
    m_headsetTalk->setPaired(model.paired());
    QObject::connect(&model, &AppModel::pairedChanged, m_headsetTalk.get(),
                     [this, &model] { m_headsetTalk->setPaired(model.paired()); });
    m_headsetTalk->setLatched(model.locked());
    QObject::connect(&model, &AppModel::lockedChanged, m_headsetTalk.get(),
                     [this, &model] { m_headsetTalk->setLatched(model.locked()); });
    StartAtLogin::setQmlInstance(m_startAtLogin.get());
    HeadsetTalk::setQmlInstance(m_headsetTalk.get());
}

DesktopIntegration::~DesktopIntegration() {
    StartAtLogin::setQmlInstance(nullptr);
    HeadsetTalk::setQmlInstance(nullptr);
}

} // namespace amarel

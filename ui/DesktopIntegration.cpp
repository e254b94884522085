// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/DesktopIntegration.h"

#include "core/AppModel.h"
#include "platform/AutostartEntry.h"
#include "platform/MediaButtons.h"
#include "platform/Profile.h"
#include "ui/SharedPreferences.h"
#include "ui/present/HeadsetTalk.h"
#include "ui/present/StartAtLogin.h"

namespace amarel {

// The members are built in declaration order, and StartAtLogin and HeadsetTalk take references to
// the autostart entry and the media buttons, so those two must stay declared first in the header.
// HeadsetTalk's callback toggles the talk lock on the model.
DesktopIntegration::DesktopIntegration(AppModel& model)
    : m_autostart(AutostartEntry::createDefault(Profile::current()))
    , m_mediaButtons(MediaButtons::createDefault(Profile::current()))
    , m_startAtLogin(std::make_unique<StartAtLogin>(sharedPreferences(), *m_autostart))
    , m_headsetTalk(std::make_unique<HeadsetTalk>(sharedPreferences(), *m_mediaButtons,
                                                  [&model] { model.talk().toggleLock(); })) {
    // The receiver is the StartAtLogin object, so this connection ends when it is destroyed and
    // the lambda never runs on a freed object.
    QObject::connect(&model.settings(), &Settings::backgroundListeningChanged, m_startAtLogin.get(),
                     [this, &model] {
                         m_startAtLogin->backgroundListeningChanged(
                             model.settings().backgroundListening());
                     });
    // The current value is copied in before connecting, because the signal only reports later
    // changes; without it HeadsetTalk would start out of step with the model.
    m_headsetTalk->setPaired(model.pairing().paired());
    QObject::connect(&model.pairing(), &Pairing::pairedChanged, m_headsetTalk.get(),
                     [this, &model] { m_headsetTalk->setPaired(model.pairing().paired()); });
    m_headsetTalk->setLatched(model.talk().locked());
    QObject::connect(&model.talk(), &Talk::lockedChanged, m_headsetTalk.get(),
                     [this, &model] { m_headsetTalk->setLatched(model.talk().locked()); });
    // Registered last, once both objects are wired; the destructor clears both registrations
    // before the owning pointers release them.
    StartAtLogin::setQmlInstance(m_startAtLogin.get());
    HeadsetTalk::setQmlInstance(m_headsetTalk.get());
}

DesktopIntegration::~DesktopIntegration() {
    StartAtLogin::setQmlInstance(nullptr);
    HeadsetTalk::setQmlInstance(nullptr);
}

} // namespace amarel

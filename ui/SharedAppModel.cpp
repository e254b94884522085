// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/AppModel.h"

#include "audio/QtAudioDevice.h"
#include "audio/VoiceProcessor.h"
#include "platform/HapticEngine.h"
#include "platform/LiveActivityService.h"
#include "platform/PushToTalkPortal.h"
#include "platform/Screen.h"
#include "platform/linux/PanelMicModeService.h"

#include "platform/Battery.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/Profile.h"
#include "platform/RecordPermission.h"
#include "platform/SecretStore.h"
#include "platform/TimeZoneSource.h"
#include "shared/IntentCenter.h"
#include "ui/SharedPreferences.h"

#include <QCoreApplication>
#include <QDir>

namespace amarel {
namespace {

// A sound device handed in before the services are built, with whether it has a microphone. The
// device is moved out when the audio engine is built, so later reads find it empty.
struct AudioDeviceChoice {
    std::unique_ptr<AudioDevice> device;
    bool microphone = false;
};

// Kept as a function-local static so AppModel::useAudioDevice can fill it before anything touches
// the services. It is read only while SystemServices is first constructed.
AudioDeviceChoice& audioDeviceOverride() {
    static AudioDeviceChoice choice;
    return choice;
}

// Sound hardware the program was given (the files of a headless run): recording is possible
// exactly when it has a microphone, whatever the sound server offers.
class ChosenDeviceRecordPermission final : public RecordPermission {
public:
    explicit ChosenDeviceRecordPermission(bool granted)
        : m_granted(granted) {}
    // Answers on a later turn of the event loop through a queued call on the application object,
    // never inside request() itself, so callers see the same order as with a prompt that answers
    // later. An application object must exist.
    void request(std::function<void(bool granted)> answer) override {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [answer = std::move(answer), granted = m_granted] { answer(granted); },
            Qt::QueuedConnection);
    }
    bool isGranted() const override { return m_granted; }

private:
    bool m_granted;
};

// Runs before the audio member is built: members start in declaration order and recordPermission
// precedes audio, so the override device is still in place here. With no override, the platform's
// default permission is used.
std::unique_ptr<RecordPermission> makeRecordPermission() {
    if (audioDeviceOverride().device)
        return std::make_unique<ChosenDeviceRecordPermission>(audioDeviceOverride().microphone);
    return RecordPermission::createDefault();
}

// The Linux services of the process, made once for the profile chosen at start-up.
struct SystemServices {
    // The comma operator makes the profile's directories exist before the preferences open their
    // path.
    explicit SystemServices(const Profile& profile)
        : prefs((profile.ensureDirectories(), profile.preferencesPath()))
        , secrets(SecretStore::createDefault(profile))
        , battery(Battery::createDefault(Clock::system()))
        , recordPermission(makeRecordPermission())
        , relay(std::make_unique<RelayClient>(Clock::system()))
        , notifications(Notifications::createDefault(Clock::system()))
        , audio(audioDeviceOverride().device ? std::move(audioDeviceOverride().device)
                                             : std::make_unique<QtAudioDevice>(Clock::system()),
                VoiceProcessor::create(), Clock::system())
        , haptics(createDefaultHapticBackends(QStringLiteral("amarel"), Clock::system()))
        , liveActivities(LiveActivityService::createDefault())
        , screen(Screen::createDefault())
        , micModes(QDir(profile.configDir()).filePath(QStringLiteral("system-mic-mode"))) {}

    Preferences prefs;
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<Battery> battery;
    std::unique_ptr<RecordPermission> recordPermission;
    std::unique_ptr<RelayClient> relay;
    std::unique_ptr<Notifications> notifications;
    AudioEngine audio;
    Haptics haptics;
    std::unique_ptr<LiveActivityService> liveActivities;
    std::unique_ptr<Screen> screen;
    PanelMicModeService micModes;
};

// Built on the first call and never deleted, so references handed out stay valid for the whole
// process. The model and sharedPreferences() both get this one object.
SystemServices& systemServices() {
    static SystemServices* services = new SystemServices(Profile::current());
    return *services;
}

} // namespace

AppModel& AppModel::shared() {
    // Made on first use and kept until the process ends, as the model's own lifetime asks.
    static SystemServices* services = &systemServices();
    // The model holds references into the services, which are never freed. The push-to-talk portal
    // is passed as a lambda, so a portal is made only when that lambda is called.
    static AppModel* model = new AppModel(AppServices{
        .clock = Clock::system(),
        .prefs = services->prefs,
        .secrets = *services->secrets,
        .bundle = BundleInfo::main(),
        .battery = *services->battery,
        .timeZone = TimeZoneSource::system(),
        .recordPermission = *services->recordPermission,
        .relay = *services->relay,
        .audio = services->audio,
        .haptics = services->haptics,
        .liveActivities = *services->liveActivities,
        .screen = *services->screen,
        .micModes = services->micModes,
        .pushToTalkPortal = [] { return PushToTalkPortal::createDefault(); },
        .dataDir = Profile::current().dataDir(),
        .notifications = services->notifications.get(),
        .intents = &IntentCenter::instance(),
    });
    return *model;
}

// Goes through systemServices(), so calling this first builds the same services the model will
// later use.
Preferences& sharedPreferences() {
    return systemServices().prefs;
}

// Must run before the first AppModel::shared() or sharedPreferences() call. The override is read
// only when the services are built, so a later call never reaches them.
void AppModel::useAudioDevice(std::unique_ptr<AudioDevice> device, bool withMicrophone) {
    audioDeviceOverride() = {std::move(device), withMicrophone};
}

void AppModel::chooseSystemMicMode(MicMode mode) {
    // The platform's numbering: 0 standard, 1 wide spectrum, 2 voice isolation.
    int value = 0;
    // Any mode other than the two named here writes 0. For example, VoiceIsolation gives 2.
    if (mode == MicMode::WideSpectrum)
        value = 1;
    else if (mode == MicMode::VoiceIsolation)
        value = 2;
    systemServices().micModes.setMode(value);
}

} // namespace amarel

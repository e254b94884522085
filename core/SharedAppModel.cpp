/*
 * Builds the one process-wide AppModel the first time shared() is called and wires it to system
 * services made once for the current profile. SystemServices owns the preferences, secret store,
 * battery, record permission, relay client and notifications. The model gets only references or
 * pointers into that struct, so both objects are heap-allocated, never deleted, and outlive every
 * use of the model.
 */
#include "core/AppModel.h"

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

namespace amarel {
namespace {

// The Linux services of the process, made once for the profile chosen at start-up.
struct SystemServices {
    // The comma operator runs ensureDirectories() before preferencesPath() is read, so the
    // Preferences object is built with its directories already made.
    explicit SystemServices(const Profile& profile)
        : prefs((profile.ensureDirectories(), profile.preferencesPath()))
        , secrets(SecretStore::createDefault(profile))
        , battery(Battery::createDefault(Clock::system()))
        , recordPermission(RecordPermission::createDefault())
        , relay(std::make_unique<RelayClient>(Clock::system()))
        , notifications(Notifications::createDefault(Clock::system())) {}

    Preferences prefs;
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<Battery> battery;
    std::unique_ptr<RecordPermission> recordPermission;
    std::unique_ptr<RelayClient> relay;
    std::unique_ptr<Notifications> notifications;
};

} // namespace

// Function-local statics are initialised once, even under concurrent first calls, and in
// declaration order, so the services exist before the model that refers to them.
AppModel& AppModel::shared() {
    // Made on first use and kept until the process ends, as the model's own lifetime asks.
    static SystemServices* services = new SystemServices(Profile::current());
    // Most services are passed as references to the objects owned above; notifications and intents
    // go in as pointers.
    static AppModel* model = new AppModel(AppServices{
        .clock = Clock::system(),
        .prefs = services->prefs,
        .secrets = *services->secrets,
        .bundle = BundleInfo::main(),
        .battery = *services->battery,
        .timeZone = TimeZoneSource::system(),
        .recordPermission = *services->recordPermission,
        .relay = *services->relay,
        .dataDir = Profile::current().dataDir(),
        .notifications = services->notifications.get(),
        .intents = &IntentCenter::instance(),
    });
    return *model;
}

} // namespace amarel

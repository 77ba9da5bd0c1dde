/*
 * Runs a start-up chain that ends with six values copied into RemoteConfigValues. The chain
 * changes threads: the dependency check and the registration of defaults continue on a worker, and
 * the copy is posted back to the main thread. Each step starts in the callback of the one before,
 * so defaults are registered only after the check has reported Available. With the Firebase
 * setting off, the component destroys itself before the chain begins.
 */
#include "publisher/firebase_manager.h"

#include <string>

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/world.h"
#include "publisher/publisher_settings.h"
#include "publisher/remote_config_service.h"
#include "publisher/remote_config_values.h"

namespace outpost {

namespace {
std::shared_ptr<RemoteConfigService>& DefaultService() {
    static std::shared_ptr<RemoteConfigService> service = std::make_shared<LocalRemoteConfigService>();
    return service;
}
}  // namespace

RemoteConfigService& RemoteConfigService::Default() { return *DefaultService(); }

void FirebaseManager::Start() {
    if (!PublisherSettings::Load().Firebase) {
        world().Destroy(this);
        return;
    }
    Initialize();
}

void FirebaseManager::Initialize() {
    if (!service) service = DefaultService();
    // The callback captures this copy and not `this`, so the service outlives the check even if
    // the manager is destroyed meanwhile.
    std::shared_ptr<RemoteConfigService> s = service;
    s->CheckAndFixDependenciesAsync([s](DependencyStatus status) {
        // On a worker thread: only the service is called from here.
        if (status != DependencyStatus::Available) {
            std::string line =
                std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status);
            engine::MainThread::Post([line] { engine::Log::Error(line); });
            return;
        }
        (void)s->DefaultInstance();
        (void)s->DefaultRemoteConfigInstance();
        SetDefaultRemoteConfigValues(s);
    });
}

void FirebaseManager::SetDefaultRemoteConfigValues(const std::shared_ptr<RemoteConfigService>& service) {
    const PublisherSettings settings = PublisherSettings::Load();
    ConfigDefaults defaults{
        {"int_grace_time", settings.int_grace_time},
        {"int_grace_level", settings.int_grace_level},
        {"cooldown_between_INTs", settings.cooldown_between_INTs},
        {"cooldown_after_RVs", settings.cooldown_after_RVs},
        {"Show_int_if_fail", false},
        {"INT_in_stage", false},
    };
    std::shared_ptr<RemoteConfigService> s = service;
    s->SetDefaultsAsync(std::move(defaults), [s](bool) {
        // Whatever the outcome, the values are read on the main thread: the record is only written there.
        engine::MainThread::Post([s] {
            // Keys must match the table above letter for letter: one found neither among the
            // published values nor the defaults reads as 0 or false. An unpublished int_grace_time
            // comes back as the settings value registered above.
            RemoteConfigValues::int_grace_time = s->GetValue("int_grace_time").DoubleValue();
            RemoteConfigValues::int_grace_level = s->GetValue("int_grace_level").LongValue();
            RemoteConfigValues::cooldown_between_INTs = s->GetValue("cooldown_between_INTs").DoubleValue();
            RemoteConfigValues::cooldown_after_RVs = s->GetValue("cooldown_after_RVs").DoubleValue();
            RemoteConfigValues::Show_int_if_fail = s->GetValue("Show_int_if_fail").BooleanValue();
            RemoteConfigValues::INT_in_stage = s->GetValue("INT_in_stage").BooleanValue();
        });
    });
}

}  // namespace outpost

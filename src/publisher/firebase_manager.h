#pragma once
// Starts the publisher's remote configuration at start-up: registers the defaults of the
// advertising-pacing keys and copies what the service then holds into RemoteConfigValues.
#include <memory>

#include "platform/behaviour.h"

namespace outpost {

class RemoteConfigService;

class FirebaseManager : public engine::Behaviour {
  public:
    void Start() override;

    // Starts the dependency check; its continuation runs on a worker thread.
    void Initialize();
    // Builds the defaults table from the settings asset and hands it to the service.
    static void SetDefaultRemoteConfigValues(const std::shared_ptr<RemoteConfigService>& service);

    // The service this manager talks to; the default one unless a test sets another.
    std::shared_ptr<RemoteConfigService> service;
};

}  // namespace outpost

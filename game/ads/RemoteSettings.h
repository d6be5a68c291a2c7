// RemoteSettings: lets the operators change the advertising policy without a release.
// On its first frame it starts the remote-configuration service, asks for the current
// settings and, each time a fetch completes, copies the nine ad keys into the ads
// orchestrator and the ad-network manager; one key can move the banner to the
// mediation network at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "services/remoteconfig/RemoteConfig.h"

class RemoteSettings : public engine::Component {
public:
    // The last one created takes it.
    static inline engine::Ref<RemoteSettings> Instance;

    services::RemoteAttributes userAttributes;
    services::RemoteAttributes appAttributes;

    void Awake() override { Instance = this; }
    void Start() override;

    void ApplyRemoteSettings(const services::RemoteFetchResponse& response);

private:
    // Polls the service's steps a frame at a time: a lambda held inside a co_await
    // expression does not survive the suspension with this compiler.
    engine::Routine StartUp();
};

#include "game/ads/MediationInitialization.h"

#include "engine/util/Log.h"

void MediationInitialization::InitializeMedaition() {
    engine::Log::Debug(
        "MediationInitialization: start asked (the mediation network is not wired yet)");
}

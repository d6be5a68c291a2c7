#include "game/ads/MediationInitialization.h"

#include "engine/util/Log.h"

void MediationInitialization::InitializeMedaition() {
    engine::Log::Debug("MediationInitialization: no mediation SDK in this build; not started");
}

void MediationInitialization::LoadBanner() {
    engine::Log::Debug("MediationInitialization: no mediation SDK; no banner to load");
}

void MediationInitialization::ShowBanner() {
    engine::Log::Debug("MediationInitialization: no mediation SDK; no banner to show");
}

void MediationInitialization::HideBanner() {
    bannerShowing_ = false;
}

void MediationInitialization::DestoyBanner() {
    bannerShowing_ = false;
}

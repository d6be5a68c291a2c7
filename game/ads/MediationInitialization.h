// MediationInitialization: start-up of the mediation network and its one banner. The
// mediation SDK is not part of this build yet, so the network counts as absent: start-up
// and banner requests write a debug line and show nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MediationInitialization : public engine::Component {
public:
    enum class BannerEdge { Top, Bottom };

    // The last one created takes it.
    static inline engine::Ref<MediationInitialization> Instance;

    BannerEdge position = BannerEdge::Top;  // edge of the mediation banner

    void Awake() override { Instance = this; }
    void InitializeMedaition();

    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void DestoyBanner();
    bool bannerShowing() const { return bannerShowing_; }

private:
    bool bannerShowing_ = false;
};

#include "content/level/LongLivedServices.h"

#include "content/ads/HouseAds.h"
#include "content/ads/WaitingPanel.h"
#include "content/level/AdDebugKey.h"
#include "content/level/SoundLibrary.h"
#include "content/menu/MenuWidgets.h"
#include "content/sound/SoundMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/util/Config.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationInitialization.h"
#include "game/ads/MediationInterstitial.h"
#include "game/ads/MediationRewardedVideo.h"
#include "game/ads/RemoteSettings.h"
#include "game/analytics/FirebaseInitialize.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/HunterRecords.h"
#include "game/core/PersistableSO.h"
#include "game/menu/Loading.h"
#include "services/analytics/LocalEventAnalytics.h"
#include "services/analytics/LocalGameplayAnalytics.h"
#include "services/analytics/LocalRevenueAnalytics.h"
#include "services/remoteconfig/LocalRemoteConfig.h"

namespace content {
namespace {

// One banner slot as a child of the ad-network manager, so it lives as long. Its three
// unit ids come from the settings list `key` (High, Medium, Low).
AdmobBanner& BannerSlot(engine::Scene& scene, engine::GameObject& parent, const char* name,
                        const char* key, services::AdPosition position, BannerType type) {
    const engine::Config& config = engine::Engine::Current().config();
    engine::GameObject& go = scene.Create(name);
    go.transform().SetParent(&parent.transform(), false);
    auto& slot = go.AddComponent<AdmobBanner>();
    slot.BannerPosition = position;
    slot.BannerType = type;
    slot.ShowBannerOnLoad = true;
    const std::string path = std::string("ads.") + key + ".";
    slot.BannerIdHigh = config.GetString(path + "0", "");
    slot.BannerIdMedium = config.GetString(path + "1", "");
    slot.BannerId = config.GetString(path + "2", "");
    return slot;
}

void CreateAdNetworkManager(engine::Scene& scene) {
    const engine::Config& config = engine::Engine::Current().config();
    engine::GameObject& go = scene.Create("AdmobAdsManager");
    // The slots are made before the manager wakes, so its lists are whole by then.
    go.SetActive(false);
    auto& ads = go.AddComponent<AdmobAdsManager>();
    ads.UseAppOpen = true;
    ads.UseRewardedVideo = true;
    ads.UseAdmobBanner = true;
    ads.UseBigBanner = true;
    ads.UsePaidEvent = true;
    ads.UseDeviceCheck = true;
    ads.AppOpenId = config.GetString("ads.appOpenId", "");
    ads.InterstitialHighId = config.GetString("ads.interstitial.0", "");
    ads.InterstitialMediumId = config.GetString("ads.interstitial.1", "");
    ads.InterstitialLowId = config.GetString("ads.interstitial.2", "");
    ads.RewardedAdIDHigh = config.GetString("ads.rewarded.0", "");
    ads.RewardedAdIDMedium = config.GetString("ads.rewarded.1", "");
    ads.RewardedAdIDLow = config.GetString("ads.rewarded.2", "");
    ads.Banners = {
        {BannerPos::Top, BannerSlot(scene, go, "BannerTop", "bannerTop", services::AdPosition::Top,
                                    BannerType::AdaptiveBanner)},
        {BannerPos::Bottom, BannerSlot(scene, go, "BannerBottom", "bannerBottom",
                                       services::AdPosition::Bottom, BannerType::AdaptiveBanner)},
    };
    ads.BigBanners = {{BannerPos::Bottom,
                       BannerSlot(scene, go, "BigBanner", "bigBanner",
                                  services::AdPosition::BottomLeft, BannerType::MediumRectangle)}};
    go.AddComponent<AdDebugKey>();
    go.SetActive(true);
}

// The loading overlay: a canvas above every other, its panel and its bar.
void LoadingOverlay(engine::Scene& scene) {
    using W = MenuWidgets;
    engine::GameObject& canvas = W::Canvas(scene, "Loading", 100);
    engine::GameObject& panel = W::Panel(canvas, "Loadingpanel", engine::Color::Hex(0x0E1217));
    W::Label(panel, "Text", {{0.5f, 0.5f}, {0.0f, 40.0f}, {600, 60}}, "Loading", 40);
    engine::UIRect& track = W::Element(panel, "Bar", {{0.5f, 0.5f}, {0.0f, -20.0f}, {560, 14}});
    track.gameObject().AddComponent<engine::Image>().color = engine::Color::Hex(0x2A3038);
    engine::UIRect& fill = W::Element(track.gameObject(), "Fill", {}, true);
    auto& bar = fill.gameObject().AddComponent<engine::Image>();
    bar.color = W::kAccent;
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    auto& loading = canvas.AddComponent<Loading>();
    loading.slider = &bar;
    loading.Loadingpanel = &panel;
}

}  // namespace

void LongLivedServices::EnsureIn(engine::Scene& scene) {
    // Test ads show posters of our own places, as real ads show their creatives.
    HouseAds::InstallIn(engine::Engine::Current());
    if (!EventManager::Instance) scene.Create("EventManager").AddComponent<EventManager>();
    // Before the orchestrator: it listens to the ad-network manager's events.
    if (!AdmobAdsManager::Instance) CreateAdNetworkManager(scene);
    if (!AdsManager::Instance) {
        // The ads orchestrator the level flow asks for interstitials; it lives as long
        // as the other services.
        engine::GameObject& ads = scene.Create("AdsManager");
        ads.AddComponent<AdsManager>().Loading = &WaitingPanel::Create(scene);
        auto& mediation = ads.AddComponent<MediationInitialization>();
        const engine::Config& config = engine::Engine::Current().config();
        mediation.appKey = config.GetString("mediation.appKey", "");
        mediation.position = config.GetString("mediation.bannerPosition", "top") == "bottom"
                                 ? MediationInitialization::BannerEdge::Bottom
                                 : MediationInitialization::BannerEdge::Top;
        ads.AddComponent<MediationInterstitial>();
        ads.AddComponent<MediationRewardedVideo>();
        // The service before the game's settings: their start-up asks it at once.
        if (!services::RemoteConfig::Instance()) ads.AddComponent<services::LocalRemoteConfig>();
        ads.AddComponent<RemoteSettings>();
        engine::DontDestroyOnLoad(ads);
    }
    if (!services::EventAnalytics::Instance()) {
        // The three analytics services, and the game's start-up of the event service
        // beside them so it lives as long as they do.
        engine::GameObject& analytics = scene.Create("Analytics");
        analytics.AddComponent<services::LocalEventAnalytics>();
        analytics.AddComponent<services::LocalRevenueAnalytics>();
        analytics.AddComponent<services::LocalGameplayAnalytics>();
        analytics.AddComponent<FirebaseInitialize>();
        engine::DontDestroyOnLoad(analytics);
    }
    if (!PersistableSO::Instance) {
        auto& persister = scene.Create("PersistableSO").AddComponent<PersistableSO>();
        persister.persisterName = kPersisterName;
        // File 0 holds the progress record, file 1 the hunter's records. The order is
        // part of the save format: a later asset goes after these.
        persister.objectsToPersist = {GameData::Shared(), HunterRecords::Shared()};
        persister.levelStatus = GameData::Shared();
    }
    if (!AudioManager::instance) {
        engine::GameObject& go = scene.Create("AudioManager");
        // Its three channels live on its own object, so they survive scene loads with it.
        auto channel = [&go] {
            auto& source = go.AddComponent<engine::AudioSource>();
            source.playOnAwake = false;
            return &source;
        };
        auto& audio = go.AddComponent<AudioManager>();
        audio.sfxSource = channel();
        audio.soundSource = channel();
        audio.soundExtraSource = channel();
        audio.musicLevel = SoundMix::kMusicLevel;
        audio.ambientLevel = SoundMix::kAmbientLevel;
        audio.duckLevel = SoundMix::kDuckLevel;
        audio.duckSeconds = SoundMix::kDuckSeconds;
        const GameSounds& sounds = SoundLibrary::Get();
        audio.BG = sounds.Get("BG");
        audio.MainMenu = sounds.Get("MainMenu");
        audio.Click = sounds.Get("Click");
        audio.dead = sounds.Get("dead");
        audio.tap = sounds.Get("tap");
        audio.Lion = sounds.Get("Lion");
        audio.Tiger = sounds.Get("Tiger");
        audio.Lioness = sounds.Get("Lioness");
        audio.Gurilla = sounds.Get("Gurilla");
        audio.Hyena = sounds.Get("Hyena");
        audio.Rhino = sounds.Get("Rhino");
    }
    if (!Loading::instance) LoadingOverlay(scene);
}

}  // namespace content

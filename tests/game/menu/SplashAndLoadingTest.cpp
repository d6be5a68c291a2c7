#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/menu/LoadScene.h"
#include "game/menu/Loading.h"
#include "tests/support/MenuFixture.h"

namespace {

using engine::GameObject;

class SplashTest : public menutest::MenuTest {
protected:
    void BuildSplash(engine::Scene& s) override {
        LongLived(s);
        GameObject& logo = s.Create("Logo");
        auto& bar = s.Create("Bar").AddComponent<engine::Slider>();
        // Outlives the splash, so the test still sees what the bar showed.
        bar.onValueChanged.AddListener([this](float v) { barValues.push_back(v); });
        auto& splash = s.Create("Splash").AddComponent<LoadScene>();
        splash.Logo = &logo.transform();
        splash.loading = &bar;
        logoScale = &logo.transform();
    }
    void RaiseAppOpenClose() { AdmobAdsManager::Instance->OnAppOpenHide.Invoke(); }

    std::vector<float> barValues;
    engine::Transform* logoScale = nullptr;
};

TEST_F(SplashTest, WithoutAnAppOpenAdTheMenuOpensAfterEightSecondsWithTheBarFull) {
    Seconds(4.0f);
    EXPECT_NEAR(logoScale->localScale().x, LoadScene::kLogoScale, 0.01f);
    Seconds(3.9f);
    EXPECT_EQ(ActiveScene(), "Splash");
    EXPECT_EQ(barValues.size(), 7u);
    Seconds(0.2f);
    EXPECT_EQ(ActiveScene(), "Menu");
    ASSERT_EQ(barValues.size(), 8u);
    EXPECT_FLOAT_EQ(barValues.back(), 1.0f);
}

TEST_F(SplashTest, OnlyTheFirstAppOpenCloseOpensTheMenu) {
    Seconds(3.0f);
    RaiseAppOpenClose();
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Menu");
    // Later closes, in the menu or in the middle of a level, leave the player where they are.
    LoadNow(2);
    RaiseAppOpenClose();
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Hunting");
    Seconds(6.0f);  // nor does the splash's bar routine come back
    EXPECT_EQ(ActiveScene(), "Hunting");
}

class LoadingTest : public menutest::MenuTest {
protected:
    void BuildSplash(engine::Scene& s) override {
        overlay = &s.Create("Loading");
        panel = &s.Create("Loadingpanel");
        panel->transform().SetParent(&overlay->transform(), false);
        loading = &overlay->AddComponent<Loading>();
        loading->slider = &s.Create("Bar").AddComponent<engine::Image>();
        loading->slider->gameObject().transform().SetParent(&overlay->transform(), false);
        loading->Loadingpanel = panel;
    }
    // Frames until the panel is hidden again.
    int FramesToFill() {
        int frames = 0;
        while (panel->activeSelf() && frames < 400) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    GameObject* overlay = nullptr;
    GameObject* panel = nullptr;
    Loading* loading = nullptr;
};

TEST_F(LoadingTest, FillsInNinetyOneStepsOfRealTimeAlsoWhilePausedThenLoadsItsScene) {
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());  // hidden on the first frame
    Frames(100);
    loading->isLoadScene = true;
    loading->SceneName = "Menu";
    engine::Time::SetTimeScale(0.0f);
    overlay->SetActive(false);
    loading->ShowLoading();
    EXPECT_TRUE(panel->activeSelf());
    // The first step comes at once, then one a frame at 60 frames a second: 0.011 x 91
    // passes 1.
    EXPECT_FLOAT_EQ(loading->slider->fillAmount, Loading::kStep);
    EXPECT_EQ(FramesToFill(), 91);
    EXPECT_GE(loading->slider->fillAmount, 1.0f);
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Menu");
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(LoadingTest, ActivatedTwiceFillsAboutTwiceAsFast) {
    Frames(100);
    overlay->SetActive(false);
    loading->ShowLoading();
    // Enabled again while the first fill runs: a second routine joins it.
    loading->SetEnabled(false);
    loading->SetEnabled(true);
    const int frames = FramesToFill();
    EXPECT_GE(frames, 44);
    EXPECT_LE(frames, 47);
}

TEST_F(LoadingTest, TheFirstOverlayServesTheWholeRun) {
    engine::Scene& s = scene();
    GameObject& second = s.Create("Loading 2");
    // The copy shares the overlay's panel, which is up: a copy that removes itself
    // does nothing more, its first frame included.
    Frames(1);
    panel->SetActive(true);
    second.AddComponent<Loading>().Loadingpanel = panel;
    Frames(1);
    EXPECT_EQ(Loading::instance.Get(), loading);
    EXPECT_EQ(second.GetComponent<Loading>(), nullptr);
    EXPECT_TRUE(panel->activeSelf());
    LoadNow(1);
    EXPECT_EQ(Loading::instance.Get(), loading);
}

}  // namespace

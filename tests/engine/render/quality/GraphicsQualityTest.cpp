// The graphics setting at work: what Auto starts from on each kind of renderer,
// what a preset sets, and Auto stepping down a preset when the lowest resolution
// is still too slow.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/quality/GraphicsQuality.h"

using namespace engine;

namespace {

// A backend that draws nothing itself but says it does, and keeps the picture it
// was last told to make: how the quality reaches a renderer is what is tested.
class PictureBackend final : public RenderBackend {
public:
    explicit PictureBackend(RendererFacts facts) : facts_(facts) {}
    const char* name() const override { return "picture"; }
    bool drawsPixels() const override { return true; }
    RendererFacts facts() const override { return facts_; }
    Result<void> Init() override { return {}; }
    void Render(const FramePlan&, const Overlay&, FrameStats&) override {}
    void Shutdown() override {}
    void SetPicture(const PictureSettings& p) override { picture = p; }
    PictureSettings picture;

private:
    RendererFacts facts_;
};

constexpr double kQualityTestInterval = 1000.0 / 60.0;

}  // namespace

TEST(GraphicsQualityTest, AutoStartsFromWhatTheRendererCanCarry) {
    struct Case {
        RendererFacts facts;
        QualityLevel expected;
    };
    const Case cases[] = {
        {{.drawsPixels = false}, QualityLevel::High},  // headless: plans as the full look
        {{.drawsPixels = true, .software = false}, QualityLevel::High},
        {{.drawsPixels = true, .software = true, .threads = 15}, QualityLevel::Medium},
        {{.drawsPixels = true, .software = true, .threads = 8}, QualityLevel::Medium},
        {{.drawsPixels = true, .software = true, .threads = 3}, QualityLevel::Low},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsQuality::AutoLevel(c.facts), c.expected) << c.facts.threads;
}

TEST(GraphicsQualityTest, APresetSetsThePlannerAndThePictureAndOverridesWin) {
    Engine eng;
    auto backend = std::make_unique<PictureBackend>(RendererFacts{.drawsPixels = true});
    PictureBackend& picture = *backend;
    RenderSubsystem& render = eng.Add(std::make_unique<RenderSubsystem>(eng, std::move(backend)));
    GraphicsQuality quality(render);

    quality.Choose(QualityChoice::Low);
    EXPECT_EQ(render.planner().shadowMapSize(), 0);
    EXPECT_GT(render.planner().smallDetailDistance(), 0.0f);
    EXPECT_GT(render.planner().farDetail(), 1.0f);
    EXPECT_EQ(picture.picture.antiAliasing, AntiAliasing::None);
    EXPECT_LT(picture.picture.resolutionScale, 1.0f);
    EXPECT_FALSE(picture.picture.cloudPattern);

    quality.Choose(QualityChoice::Medium);
    EXPECT_GT(render.planner().shadowMapSize(), 0);
    EXPECT_EQ(picture.picture.antiAliasing, AntiAliasing::EdgeFilter);

    quality.Choose(QualityChoice::High);
    EXPECT_EQ(render.planner().shadowMapSize(), 2048);
    EXPECT_EQ(render.planner().smallDetailDistance(), 0.0f);
    EXPECT_EQ(picture.picture.antiAliasing, AntiAliasing::Multisample4);
    EXPECT_EQ(picture.picture.resolutionScale, 1.0f);

    GraphicsQuality::Overrides plain;
    plain.shadowMapSize = 0;
    plain.multisampling = false;
    quality.Choose(QualityChoice::High, plain);
    EXPECT_EQ(render.planner().shadowMapSize(), 0);
    EXPECT_EQ(picture.picture.antiAliasing, AntiAliasing::None);
    GraphicsQuality::Overrides noMultisampling;
    noMultisampling.multisampling = false;
    quality.Choose(QualityChoice::Medium, noMultisampling);
    EXPECT_EQ(picture.picture.antiAliasing, AntiAliasing::EdgeFilter) << "not multisampling";
    GraphicsQuality::Overrides hardEdges;
    hardEdges.smoothEdges = false;
    quality.Choose(QualityChoice::Medium, hardEdges);
    EXPECT_EQ(picture.picture.antiAliasing, AntiAliasing::None);
    GraphicsQuality::Overrides twoSamples;
    twoSamples.antiAliasing = ParseAntiAliasing("2x multisampling");
    quality.Choose(QualityChoice::Low, twoSamples);
    EXPECT_EQ(picture.picture.antiAliasing, AntiAliasing::Multisample2);
    EXPECT_EQ(ParseAntiAliasing("8x"), std::nullopt);

    // A chosen preset is not governed: slow frames change nothing.
    quality.Choose(QualityChoice::High);
    for (int i = 0; i < 600; ++i) quality.AddFrame(40.0, kQualityTestInterval);
    EXPECT_EQ(quality.level(), QualityLevel::High);
    EXPECT_EQ(picture.picture.resolutionScale, 1.0f);
}

TEST(GraphicsQualityTest, AutoLowersTheScaleThenStepsDownAPreset) {
    Engine eng;
    auto backend = std::make_unique<PictureBackend>(
        RendererFacts{.drawsPixels = true, .software = true, .threads = 8});
    PictureBackend& picture = *backend;
    RenderSubsystem& render = eng.Add(std::make_unique<RenderSubsystem>(eng, std::move(backend)));
    GraphicsQuality quality(render);
    quality.Choose(QualityChoice::Auto);
    ASSERT_EQ(quality.level(), QualityLevel::Medium);
    // A software rasteriser starts below the window's resolution; a GPU at it.
    const float start = GraphicsQuality::kSoftwareStartScale;
    EXPECT_EQ(picture.picture.resolutionScale, start);
    EXPECT_EQ(GraphicsQuality::AutoScale({.drawsPixels = true, .software = false}), 1.0f);

    // The first second is start-up and is not judged.
    for (int i = 0; i < 30; ++i) quality.AddFrame(30.0, kQualityTestInterval);
    EXPECT_EQ(picture.picture.resolutionScale, start);
    // Then every frame far too late: two steps down at once to the lowest scale,
    // then to Low, then nothing cheaper.
    for (int i = 0; i < 60 * 30; ++i) quality.AddFrame(30.0, kQualityTestInterval);
    EXPECT_EQ(quality.level(), QualityLevel::Low);
    EXPECT_FLOAT_EQ(picture.picture.resolutionScale, 0.5f);
    EXPECT_EQ(render.planner().shadowMapSize(), 0);
    EXPECT_EQ(quality.startLevel(), QualityLevel::Medium);
    const GraphicsQuality::ScaleFigures& f = quality.scaleFigures();
    EXPECT_EQ(f.start, start);
    EXPECT_FLOAT_EQ(f.lowest, 0.5f);
    EXPECT_FLOAT_EQ(f.end, 0.5f);
    EXPECT_EQ(f.changes, 1);
    EXPECT_LT(f.mean, 0.6f);
}

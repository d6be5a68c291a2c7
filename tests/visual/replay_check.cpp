// Plays a replay file of a real kill in a window and checks its frames: from two
// orbit angles, a moment before the hit, the bullet's mark and the killed animal are
// both drawn where the camera sees them. Each is found by drawing the same frame
// once more without it. Prints each finding; exit 1 on a failure.
// Arguments: the replay file, a folder for the screenshots.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// The engine linked here carries the image decoder.
#define VISUAL_ENGINE_DECODER
#include "Screenshot.h"
#include "WindowRenderer.h"

#include "content/replay/ReplayScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "game/level/ReplayViewer.h"
#include "game/level/ShotRecorder.h"
#include "game/level/ShotReplayFile.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Seen {
    bool inFrame = false;
    int x = 0, y = 0;  // pixels from the top-left
};

Seen Project(const engine::Camera& camera, const engine::Vector3& world) {
    const engine::Vector3 p = camera.WorldToScreenPoint(world);
    Seen s;
    s.x = static_cast<int>(p.x);
    s.y = kHeight - static_cast<int>(p.y);
    s.inFrame = p.z > 0.0f && s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight;
    return s;
}

// Pixels within `r` of (x, y) that differ between the two frames.
int Changed(const visual::Screenshot& a, const visual::Screenshot& b, const Seen& at, int r) {
    int n = 0;
    for (int y = std::max(0, at.y - r); y < std::min(kHeight, at.y + r); ++y)
        for (int x = std::max(0, at.x - r); x < std::min(kWidth, at.x + r); ++x) {
            const visual::Pixel p = a.At(x, y), q = b.At(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.08f;
        }
    return n;
}

bool Save(engine::Engine& eng, engine::RenderSubsystem& render, const std::string& png) {
    return visual::SaveAfterFrames(eng, render, png, "replay_check");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: replay_check FILE.replay FOLDER\n");
        return 2;
    }
    auto loaded = ShotReplayFile::Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "replay_check: %s\n", loaded.error().c_str());
        return 1;
    }
    const auto replay = std::make_shared<const ShotReplay>(std::move(*loaded));
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    visual::Findings findings;
    findings.Check(replay->hitSample > 0, "the film starts before the hit (steps)",
                   replay->hitSample);
    if (replay->hitSample == 0) return findings.ExitStatus();

    const testsupport::TempDir data("replay-visual");
    engine::Engine eng;
    eng.platform().SetDataFolder(data);
    eng.config().Set("ads.pingHost", "127.0.0.1");
    engine::RenderSubsystem* render =
        visual::OpenWindowRenderer(eng, kWidth, kHeight, "replay_check");
    if (!render) return 1;
    // A step before the hit: the bullet is still short of the animal.
    const float before = replay->samples[replay->hitSample - 1].time;
    content::ReplayScene::Show(replay, {}, before);
    eng.scenes().SetBuildList({content::ReplayScene::Definition()});
    eng.scenes().LoadScene(0);
    eng.scenes().ProcessPendingLoads();
    for (int i = 0; i < 3; ++i) eng.Frame(1.0 / 60.0);
    auto viewers = engine::FindObjectsOfType<ReplayViewer>();
    if (viewers.empty() || !viewers.front()->camera) {
        std::fprintf(stderr, "replay_check: the replay scene has no viewer\n");
        return 1;
    }
    ReplayViewer& viewer = *viewers.front();
    engine::Camera& camera = *viewer.camera;
    size_t killed = 0;
    for (size_t t = 0; t < replay->tracks.size(); ++t)
        if (replay->tracks[t].killed) killed = t;

    for (const float yaw : {35.0f, -40.0f}) {
        const std::string name = "yaw" + std::to_string(static_cast<int>(yaw));
        viewer.SetEnabled(true);
        viewer.yaw = yaw;
        viewer.Seek(before);
        viewer.SetEnabled(false);  // holds the pose while the marks are hidden below
        const std::string full = (out / (name + ".png")).string();
        if (!Save(eng, *render, full)) return 1;
        const Seen bullet = Project(camera, viewer.bullet->transform().position());
        engine::GameObject& animal = *viewer.figures[killed];
        // The body: the animal's first bone below its model.
        const engine::Transform* body = ShotRecorder::FindBone(
            animal.transform(), replay->boneNames.size() > 1 ? replay->boneNames[1] : "");
        const Seen beast = Project(camera, body ? body->position() : animal.transform().position());

        viewer.bullet->SetActive(false);
        const std::string noBullet = (out / (name + "-no-bullet.png")).string();
        if (!Save(eng, *render, noBullet)) return 1;
        viewer.bullet->SetActive(true);
        animal.SetActive(false);
        const std::string noAnimal = (out / (name + "-no-animal.png")).string();
        if (!Save(eng, *render, noAnimal)) return 1;
        animal.SetActive(true);

        visual::Screenshot a, b, c;
        if (!a.Load("replay_check", full.c_str()) || !b.Load("replay_check", noBullet.c_str()) ||
            !c.Load("replay_check", noAnimal.c_str()))
            return 1;
        std::printf("%s: bullet at (%d, %d), animal at (%d, %d)\n", name.c_str(), bullet.x,
                    bullet.y, beast.x, beast.y);
        findings.Check(bullet.inFrame, "the bullet is in the orbit camera's frame", yaw);
        findings.Check(beast.inFrame, "the killed animal is in the orbit camera's frame", yaw);
        if (!bullet.inFrame || !beast.inFrame) continue;
        const int bulletPixels = Changed(a, b, bullet, 24);
        findings.Check(bulletPixels >= 12, "the bullet's mark is drawn there (pixels)",
                       bulletPixels);
        const int animalPixels = Changed(a, c, beast, 160);
        findings.Check(animalPixels >= 150, "the animal is drawn there (pixels)", animalPixels);
    }
    return findings.ExitStatus();
}

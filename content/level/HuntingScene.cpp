#include "content/level/HuntingScene.h"

#include "content/actioncam/ActionCameraRig.h"
#include "content/animals/AnimalTemplates.h"
#include "content/effects/PiecePool.h"
#include "content/hud/Hud.h"
#include "content/level/Daylight.h"
#include "content/level/LayerMatrix.h"
#include "content/level/LevelLayout.h"
#include "content/level/LongLivedServices.h"
#include "content/level/Place.h"
#include "content/level/PlaceAmbience.h"
#include "content/level/Scenery.h"
#include "content/level/SoundLibrary.h"
#include "content/level/Terrain.h"
#include "content/level/TerrainShape.h"
#include "content/player/PlayerControls.h"
#include "content/weapon/PlayerWeapons.h"
#include "content/weapon/RifleTraits.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/components/Camera.h"
#include "game/core/GameData.h"
#include "game/core/HunterRecordsSaver.h"
#include "game/core/PhysicsLayersAndTags.h"
#include "game/level/ActionViewHud.h"
#include "game/level/LevelManager.h"
#include "game/level/PigSpawner.h"
#include "game/level/PlayerScript.h"
#include "game/level/ScoreManager.h"
#include "game/level/ShotRecorder.h"
#include "game/level/UIEvents.h"
#include "game/menu/MainMenu.h"
#include "game/weapon/AS_Environment.h"
#include "game/weapon/AS_SniperManager.h"
#include "game/weapon/GunHanddle.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace math = engine::math;

// Two kills in quick succession, with the shots' muzzle sparks and dust.
constexpr int kPooledBurstPieces = 192;

GameObject& Player(engine::Scene& scene, const TerrainShape& land) {
    GameObject& player = scene.Create("Player");
    player.SetTag(Tags::Player);
    player.SetLayer(Layers::Player);
    player.transform().SetPosition(land.Vantage());
    Vector3 look = land.place().vantage.look - player.transform().position();
    look.y = 0.0f;
    player.transform().SetRotation(math::LookRotation(look, math::kUp));
    player.AddComponent<PlayerScript>();
    // The volume in which an arriving animal is noticed.
    player.AddComponent<engine::CapsuleCollider>(engine::CapsuleCollider::Def{
        .center = {0.0f, 1.0f, 0.0f}, .radius = 1.5f, .height = 2.0f, .isTrigger = true});

    GameObject& eye = scene.Create("Main Camera");
    eye.SetTag(Tags::MainCamera);
    eye.SetLayer(Layers::Player);
    eye.transform().SetParent(&player.transform(), false);
    eye.transform().SetLocalPosition({0.0f, LevelLayout::kEyeHeight, 0.0f});
    // Level with the horizon: the meadow where the animals land fills the lower half.
    eye.transform().SetLocalRotation(math::Euler(1.0f, 0.0f, 0.0f));
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = kHuntingViewFieldOfView;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 900.0f;
    camera.cullingMask = kMainCameraMask;
    camera.clearFlags = engine::CameraClearFlags::Sky;
    eye.AddComponent<engine::AudioListener>();
    PlayerControls::Equip(player, camera);
    return player;
}

// The rifles, their holder and the weapon camera belong on the player's eye.
void EquipPlayer(GameObject& player) {
    // Runs once the eye's camera is in place but before the weapon camera is added. Lookups after
    // this call can meet more than one camera, so the eye must stay the first one found.
    if (auto* eye = player.GetComponentInChildren<engine::Camera>())
        AddPlayerWeapons(player, *eye, SoundLibrary::Get());
}

}  // namespace

void HuntingScene::Build(engine::Scene& scene) {
    LayerMatrix::Apply();
    LongLivedServices::EnsureIn(scene);
    // The level picks its place; one scene builds them all.
    const TerrainShape land(Place::For(MainMenu::SelectedLevel));
    // Its sound bed renders while the land is built, where anybody will hear it.
    if (auto* audio = engine::Engine::Current().Find<engine::AudioSystem>();
        audio && audio->playsSound())
        PlaceAmbience::Prepare(land.place());
    Daylight::Create(scene, land.place());
    Terrain::Create(scene, land);
    Scenery::Create(scene, land);
    PlaceAmbience::Create(scene, land.place());
    GameObject& player = Player(scene, land);
    EquipPlayer(player);
    if (auto* eye = player.GetComponentInChildren<engine::Camera>())
        ActionCameraRig::Create(scene, *eye);

    // A kill throws some eighty pieces of blood and grit (several bursts, as the bullet
    // passes through parts): made now, so that the frame of the kill only shows them.
    PiecePool::Prewarm(scene, kPooledBurstPieces);

    GameObject& weather = scene.Create("Environment");
    // A steady crosswind: about 0.2 m of drift at 200 m, which a careful shooter holds against.
    auto& wind = weather.AddComponent<AS_Environment>();
    wind.WindSpeed = LevelWind();
    weather.AddComponent<AS_SniperManager>();
    auto& score = scene.Create("ScoreManager").AddComponent<ScoreManager>();
    const Hud::Built hud =
        Hud::Build(scene, {.eye = player.GetComponentInChildren<engine::Camera>(),
                           .guns = player.GetComponentInChildren<GunHanddle>(true),
                           .weather = wind});

    GameObject& flow = scene.Create("LevelManager");
    auto& spawner = flow.AddComponent<PigSpawner>();
    spawner.Animals = AnimalTemplates::ForLevels();
    spawner.player = &player;
    auto& level = flow.AddComponent<LevelManager>();
    level.pigSpwaner = &spawner;
    level.gameData = GameData::Shared();
    flow.AddComponent<HunterRecordsSaver>().records = HunterRecords::Shared();
    auto& recorder = flow.AddComponent<ShotRecorder>();
    recorder.level = MainMenu::SelectedLevel;
    recorder.saveFolder = engine::Engine::Current().platform().DataFolder();
    Hud::Wire(hud, level, score);
    // The kill's film is watched without the HUD over it.
    if (hud.events) hud.events->gameObject().AddComponent<ActionViewHud>().score = score;
}

}  // namespace content

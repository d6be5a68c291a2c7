// Gun: one rifle. Shot cadence, the cartridge in the chamber, magazine and spare
// ammunition; the bolt cycle and the reload as a small state machine driven by the
// weapon's animation clips; zoom levels as camera fields of view, look sensitivity
// while zoomed, recoil, sounds and the plain crosshair. Bullets leave from the
// centre of the view.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "engine/render/components/Camera.h"

namespace engine {
class Animation;
}
class FPSController;

class Gun : public engine::Component {
public:
    // States of the cycle (gunState).
    static constexpr int kReady = 0;
    static constexpr int kCoolingDown = 1;  // after a bolt-action shot
    static constexpr int kBolting = 2;
    static constexpr int kReloadRequested = 3;
    static constexpr int kReloading = 4;

    // --- Editor values ---
    bool Active = true;           // the selected gun: only it cycles, zooms and draws
    engine::Template Bullets;     // bullet template (an object with AS_Bullet)
    float LifeTimeBullet = 5.0f;  // seconds a bullet may live at most
    engine::Template Shell;       // spent case (a rigid body, usually with ShellDrop)
    engine::Ref<engine::GameObject> ShellSpawn;
    engine::Ref<engine::GameObject> MuzzlePoint;
    engine::Template MuzzleFX;
    engine::Ref<engine::Camera> NormalCamera;  // the player's view; set by GunHanddle
    float FireRate = 0.2f;                     // least seconds between two shots
    float KickPower = 10.0f;                   // degrees of recoil per shot
    std::vector<float> ZoomFOVLists;           // field of view per zoom level, degrees
    int IndexZoom = 0;
    engine::Vector2 Offset{0.0f};      // aim offset, thousandths of the direction
    float CooldownTime = 0.8f;         // seconds after a bolt-action shot before the bolt is worked
    float BoltTime = 0.35f;            // point of the bolt clip (fraction) at which the case flies
    engine::TextureRef CrosshairImg;   // drawn while not zoomed
    engine::TextureRef CrosshairZoom;  // for the zoomed view; the gun itself draws none
    bool HideGunWhileZooming = true;
    engine::AudioClipPtr SoundGunFire;
    engine::AudioClipPtr SoundBoltStart;
    engine::AudioClipPtr SoundBoltEnd;
    engine::AudioClipPtr SoundReloadStart;
    engine::AudioClipPtr SoundReloadEnd;
    float MouseSensitive = 1.0f;  // look sensitivity while not zoomed
    bool Zooming = false;
    bool SemiAuto = false;     // chamber the next cartridge at once, no bolt
    bool InfinityAmmo = true;  // reloads never run out nor draw on AmmoPack
    int BulletNum = 1;         // bullets per shot
    int Spread = 0;            // random spread, thousandths of the direction
    int Clip = 30;             // cartridges in the magazine
    int ClipSize = 30;
    int AmmoIn = 1;     // cartridges in the chamber (0 or 1)
    int AmmoPack = 90;  // spare cartridges
    int AmmoPackMax = 90;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    float fovTemp = 60.0f;                // the unzoomed field of view
    engine::Ref<FPSController> FPSmotor;  // the look controller under the same root

    // --- Lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // --- Commands ---
    void SetActive(bool active);
    void Shoot();
    // Empties the chamber and the magazine and asks for a reload (when ready).
    void Reload();
    void Zoom() { Zooming = !Zooming; }
    // Steps to the next zoom level; after the last, leaves the zoom.
    void ZoomToggle();
    // Leaves the zoom from any level.
    void HideZoom();
    // One level deeper (plus >= 1) or shallower, within the list; keeps Zooming.
    void ZoomDelta(int plus);
    void OffsetAdjust(const engine::Vector2& delta) { Offset += delta; }

    int gunState() const { return gunState_; }
    float mouseSensitiveZoom() const { return MouseSensitiveZoom; }

private:
    // Update's state machine, one state each, then what follows the zoom.
    void UpdateReady(engine::Animation& anim);
    void UpdateBolting(engine::Animation& anim);
    void UpdateReloadRequested(engine::Animation& anim);
    void UpdateReloading(engine::Animation& anim);
    void UpdateLookAndZoom();
    void EjectShell();
    void PlayOnce(const engine::AudioClipPtr& clip);
    void SpawnBullet(const engine::Vector3& position, const engine::Quaternion& rotation,
                     const engine::Vector3& forward);
    int LastZoomIndex() const { return static_cast<int>(ZoomFOVLists.size()) - 1; }

    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;  // the case of this bolt cycle has flown
    double timefire = 0.0;
    double cooldowntime = 0.0;
    int gunState_ = kReady;
    engine::Ref<engine::AudioSource> audiosource;
    engine::Ref<engine::Animation> animation_;
    engine::Quaternion rotationTemp{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 positionTemp{0.0f};
};

/*
 * Runs a rifle's firing cycle as a state machine held in gunState_. Shoot fires in kReady and
 * picks the next state; Update then moves the cycle on, by the clock while cooling down and by the
 * progress of the animation clips while bolting and reloading. AmmoIn, Clip and AmmoPack pass
 * cartridges from spare to magazine to chamber, and an empty chamber or magazine is what starts
 * the bolt or the reload. Zoom commands change just Zooming and IndexZoom, which UpdateLookAndZoom
 * turns into field of view and look sensitivity. Awake must run before SetActive, which places the
 * model relative to the saved rest pose.
 */
#include "game/weapon/Gun.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Log.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/HunterRecords.h"
#include "game/core/PadRumble.h"
#include "game/level/ShotRecorder.h"
#include "game/weapon/Crosshair.h"
#include "game/weapon/SlowMotionPitch.h"
#include "game/weapon/look/FPSController.h"

namespace {
constexpr float kBoltFade = 0.5f;      // seconds of cross-fade into the bolt and reload clips
constexpr float kBoltDone = 0.9f;      // bolt clip fraction at which a cartridge is chambered
constexpr float kReloadDone = 0.8f;    // reload clip fraction at which the magazine is in
constexpr float kHiddenDrop = 1.0f;    // the model waits one unit below its rest pose
constexpr float kMuzzleFxLife = 3.0f;  // seconds
constexpr float kShellLife = 5.0f;     // seconds

// A clip without a state reads as 0, so to the callers it looks like one that has not begun.
float NormalizedTime(const engine::Animation& anim, const std::string& clip) {
    const engine::AnimationState* state = anim.GetState(clip);
    return state ? state->normalizedTime() : 0.0f;
}
}  // namespace

void Gun::Awake() {
    engine::Transform& t = transform();
    // The rest pose is saved before the model is lowered. SetActive measures its drop from this
    // value too, so repeated switching does not sink the rifle further.
    rotationTemp = t.localRotation();
    positionTemp = t.localPosition();
    // The draw animation brings the rifle up into view.
    t.SetLocalPosition(positionTemp - engine::math::kUp * kHiddenDrop);
}

void Gun::Start() {
    animation_ = GetComponent<engine::Animation>();
    // Bolting and reloading wait for clip progress, so the clips have to advance even while the
    // model is out of view or hidden by the zoom.
    if (animation_) animation_->cullingType = engine::AnimationCullingType::AlwaysAnimate;
    FPSmotor = transform().root().gameObject().GetComponentInChildren<FPSController>(true);
    Zooming = false;
    audiosource = GetComponent<engine::AudioSource>();
    // The first shot of a level would otherwise wait for its sounds (the samples, the
    // upload to the sound output) in the frame of the trigger pull.
    if (audiosource)
        for (const engine::AudioClipPtr* clip :
             {&SoundGunFire, &SoundBoltStart, &SoundBoltEnd, &SoundReloadStart, &SoundReloadEnd})
            audiosource->Preload(*clip);
    // This is the value the view returns to after a zoom, so it has to be read before a zoom has
    // narrowed the camera.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    if (AmmoIn >= 2) AmmoIn = 1;
}

// Update stops early for an inactive gun, so the field of view could not ease back by itself and
// is restored here at once. gunState_ is kept: a gun put away while reloading is still in
// kReloading when it returns, and UpdateReloading restarts the clip if it is no longer playing.
void Gun::SetActive(bool active) {
    Active = active;
    gameObject().SetActive(active);
    Zooming = false;
    IndexZoom = 0;
    transform().SetLocalPosition(positionTemp - engine::math::kUp * kHiddenDrop);
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

void Gun::PlayOnce(const engine::AudioClipPtr& clip) {
    if (audiosource && clip) audiosource->PlayOneShot(clip);
}

void Gun::Shoot() {
    const double now = engine::Time::time();
    // With FireRate 0.2, a shot at 10.0 makes a call at 10.1 do nothing, while one at 10.25 passes
    // if the gun is ready again.
    if (!(now - timefire > FireRate) || gunState_ != kReady) return;

    if (AmmoIn >= 1) {
        if (FPSmotor) FPSmotor->stunY = KickPower;
        PlayOnce(SoundGunFire);
        PadRumble::Shot();
        if (AudioManager::instance) AudioManager::instance->DuckForShot();

        if (Bullets) {
            engine::Vector3 origin = transform().position();
            engine::Quaternion rotation = transform().rotation();
            // Bullets take the camera's position and rotation, not the barrel's, so they go where
            // the crosshair points. The muzzle effect below still appears at the barrel.
            if (NormalCamera) {
                const engine::Vector3 centre(static_cast<float>(engine::Screen::width() / 2),
                                             static_cast<float>(engine::Screen::height() / 2),
                                             0.0f);
                origin = NormalCamera->ScreenToWorldPoint(centre);
                rotation = NormalCamera->transform().rotation();
            } else {
                engine::Log::Error("Gun '{}': no NormalCamera; bullets leave from the gun. "
                                   "Give the GunHanddle its FPScamera",
                                   gameObject().name());
            }
            const engine::Vector3 forward = rotation * engine::math::kForward;
            for (int i = 0; i < BulletNum; ++i) SpawnBullet(origin, rotation, forward);
            // Counted once per trigger pull, however many bullets BulletNum spawns.
            HunterRecords::Shared()->NoteShot();
        }
        if (MuzzleFX && MuzzlePoint) {
            engine::Transform& muzzle = MuzzlePoint->transform();
            engine::GameObject& fx =
                engine::Instantiate(MuzzleFX, muzzle.position(), muzzle.rotation(), &muzzle);
            engine::Destroy(fx, kMuzzleFxLife);
        }

        // Lets the coming bolt cycle throw this cartridge's case.
        boltout = false;
        if (animation_) {
            animation_->Stop();
            animation_->Play(ShootPose);
        }
        timefire = cooldowntime = now;

        // Semi-automatic fire ejects and chambers in the same call and stays ready: Clip 5 and
        // AmmoIn 1 become Clip 4 and AmmoIn 1. A bolt action leaves the chamber empty, which
        // UpdateReady notices after the cooldown.
        if (SemiAuto) {
            EjectShell();
            if (Clip >= 1) {
                Clip -= 1;
                AmmoIn = 1;
            } else {
                gunState_ = kReloadRequested;
            }
        } else {
            gunState_ = kCoolingDown;
            AmmoIn -= 1;
        }
    }
    // Overrides the cooldown chosen above when the magazine is empty. A bolt-action shot with Clip
    // 0 and AmmoIn 1 goes straight to the reload; that fills Clip to 30, and UpdateReady then
    // works the bolt, leaving Clip 29 and AmmoIn 1.
    if (Clip <= 0) gunState_ = kReloadRequested;
}

void Gun::SpawnBullet(const engine::Vector3& position, const engine::Quaternion& rotation,
                      const engine::Vector3& forward) {
    // Spread and Offset share one unit: an Offset.x of 5 and a roll of 15 add (5 + 15) * 0.001 =
    // 0.02 to the direction's x.
    const auto spread = [this] {
        return static_cast<float>(Spread > 0 ? engine::Random::Range(-Spread, Spread) : 0);
    };
    // Separate statements fix the order of the random draws; as constructor arguments their order
    // would be up to the compiler.
    const float r1 = spread();
    const float r2 = spread();
    const float r3 = spread();
    const engine::Vector3 direction =
        forward + engine::Vector3((Offset.x + r1) * 0.001f, (Offset.y + r2) * 0.001f, r3 * 0.001f);
    engine::GameObject& bullet = engine::Instantiate(Bullets, position, rotation);
    bullet.transform().SetForward(direction);
    engine::Destroy(bullet, LifeTimeBullet);
    if (ShotRecorder* recorder = ShotRecorder::Current(); recorder && NormalCamera)
        recorder->NoteTrigger(bullet, NormalCamera->transform());
}

// Refused outside kReady, so a bolt cycle or reload under way is not restarted. Remaining
// cartridges are discarded rather than returned to AmmoPack: with Clip 12, AmmoPack 90 and
// ClipSize 30, the reload leaves Clip 30 and AmmoPack 60 when ammunition is finite.
void Gun::Reload() {
    if (gunState_ != kReady) return;
    AmmoIn = 0;
    Clip = 0;
    gunState_ = kReloadRequested;
}

void Gun::EjectShell() {
    if (!Shell || !ShellSpawn) return;
    engine::Transform& spawn = ShellSpawn->transform();
    engine::GameObject& shell = engine::Instantiate(Shell, spawn.position(), spawn.rotation());
    if (auto* body = shell.GetComponent<engine::Rigidbody>()) {
        body->AddForce(spawn.right() * 2.0f);
        // The angles of a random rotation serve as torque, so cases tumble differently;
        // ShellDrop's maxAngularVelocity exists to limit the resulting spin.
        body->AddTorque(engine::math::EulerAngles(engine::Random::rotation()) * 10.0f);
    }
    engine::Destroy(shell, kShellLife);
}

void Gun::Update() {
    // HideGun's argument means visible, so zooming passes false.
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled())
        FPSmotor->HideGun(!Zooming);
    if (!animation_ || !Active) return;
    engine::Animation& anim = *animation_;
    // One state is handled per frame, so a transition made here takes effect in the next Update.
    switch (gunState_) {
        case kReady:
            UpdateReady(anim);
            break;
        case kCoolingDown:
            // Ready with an empty chamber is a passing state: Shoot fires nothing there, and the
            // next Update starts the bolt.
            if (engine::Time::time() >= cooldowntime + CooldownTime) gunState_ = kReady;
            break;
        case kBolting:
            UpdateBolting(anim);
            break;
        case kReloadRequested:
            UpdateReloadRequested(anim);
            break;
        case kReloading:
            UpdateReloading(anim);
            break;
        default:
            engine::Log::Error("Gun '{}': unknown state {}; back to ready", gameObject().name(),
                               gunState_);
            gunState_ = kReady;
            break;
    }
    UpdateLookAndZoom();
    if (audiosource) audiosource->pitch = SlowMotionPitch();
}

// The chamber is empty: work the bolt for the next cartridge, or ask for a reload.
void Gun::UpdateReady(engine::Animation& anim) {
    if (AmmoIn > 0) return;
    if (Clip < 1) {
        gunState_ = kReloadRequested;
        return;
    }
    anim.CrossFade(BoltPose, kBoltFade);
    gunState_ = kBolting;
    if (Zooming && FPSmotor) {
        FPSmotor->localCameraRotationOffset = engine::Vector3(0.0f, 0.0f, 20.0f);
        FPSmotor->stunY = 0.2f;
    }
    PlayOnce(SoundBoltStart);
    // The cartridge leaves the magazine now but reaches AmmoIn when UpdateBolting finishes; in
    // between neither counter includes it.
    Clip -= 1;
}

void Gun::UpdateBolting(engine::Animation& anim) {
    // A clip that has already run out counts as finished, so a long frame
    // cannot leave the bolt half-worked forever.
    const bool playing = anim.IsPlaying(BoltPose);
    const float t = playing ? NormalizedTime(anim, BoltPose) : 1.0f;
    // The fraction stays above BoltTime for the rest of the clip, so boltout limits the cycle to
    // one case. If the clip has run out, t is 1 and the case flies and the cartridge is chambered
    // in the same frame.
    if (t > BoltTime && !boltout) {
        EjectShell();
        boltout = true;
        if (Zooming && FPSmotor) {
            FPSmotor->localCameraRotationOffset = engine::Vector3(0.0f, 0.0f, -5.0f);
            FPSmotor->stunY = 0.1f;
        }
    }
    if (t > kBoltDone) {
        gunState_ = kReady;
        AmmoIn = 1;
        anim.CrossFade(IdlePose);
        PlayOnce(SoundBoltEnd);
    }
}

void Gun::UpdateReloadRequested(engine::Animation& anim) {
    if (!anim.HasClip(ReloadPose)) {
        gunState_ = kReady;
    } else if (AmmoPack > 0 || InfinityAmmo) {
        anim.CrossFade(ReloadPose, kBoltFade);
        gunState_ = kReloading;
        // Reloading drops the zoom; UpdateLookAndZoom then widens the view again.
        Zooming = false;
        PlayOnce(SoundReloadStart);
    } else {
        // With nothing spare, the empty gun asks again from UpdateReady, so ammunition added to
        // AmmoPack later still starts a reload.
        gunState_ = kReady;
    }
}

void Gun::UpdateReloading(engine::Animation& anim) {
    if (!anim.HasClip(ReloadPose)) {
        gunState_ = kReady;
        return;
    }
    const bool playing = anim.IsPlaying(ReloadPose);
    // Completion depends on this clip's progress, so it is started again if it is not playing.
    if (!playing) anim.CrossFade(ReloadPose, kBoltFade);
    if (NormalizedTime(anim, ReloadPose) > kReloadDone) {
        gunState_ = kReady;
        // The magazine is set, not topped up. With ClipSize 30, an AmmoPack of 90 gives Clip 30
        // and leaves 60; an AmmoPack of 10 gives Clip 10 and leaves 0. The chamber is not touched
        // here.
        if (InfinityAmmo) {
            Clip = ClipSize;
        } else if (AmmoPack >= ClipSize) {
            Clip = ClipSize;
            AmmoPack -= ClipSize;
        } else {
            Clip = AmmoPack;
            AmmoPack = 0;
        }
        if (Clip >= 1) {
            anim.CrossFade(IdlePose);
            PlayOnce(SoundReloadEnd);
        }
    }
}

// Look sensitivity and the field of view follow the zoom every frame.
void Gun::UpdateLookAndZoom() {
    if (FPSmotor) {
        FPSmotor->Noise = Zooming;
        // MouseSensitiveZoom is computed further down, so a new zoom level reaches the look
        // controller one frame later.
        const float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityXMult = sensitivity;
        FPSmotor->sensitivityYMult = sensitivity;
    }

    if (NormalCamera) {
        float target = NormalCamera->fieldOfView;
        if (Zooming && !ZoomFOVLists.empty()) {
            // IndexZoom is public and may be out of range; the list is not empty here, so the
            // clamp bounds are valid. A level of 20 degrees with MouseSensitive 1 gives a zoomed
            // sensitivity of 20 * 0.016 = 0.32.
            IndexZoom = std::clamp(IndexZoom, 0, LastZoomIndex());
            target = ZoomFOVLists[static_cast<size_t>(IndexZoom)];
            // Look slows in proportion to the magnification.
            MouseSensitiveZoom = target * MouseSensitive * 0.016f;
        } else if (!Zooming) {
            target = fovTemp;
        }
        // Each frame closes a tenth of the gap: from 60 towards 20 the view goes 56, 52.4, 49.16.
        // Zoomed with an empty list, target equals the current value and nothing moves.
        NormalCamera->fieldOfView += (target - NormalCamera->fieldOfView) / 10.0f;
    }
}

// With three levels and IndexZoom 0, successive calls give 1, then 2, then zoom off and index 0.
void Gun::ZoomToggle() {
    Zooming = true;
    if (IndexZoom < LastZoomIndex()) {
        IndexZoom += 1;
        if (EventManager::Instance) EventManager::Instance->onZoom.Invoke();
    } else {
        Zooming = false;
        IndexZoom = 0;
        if (EventManager::Instance) EventManager::Instance->onToggleZoom.Invoke();
    }
}

void Gun::HideZoom() {
    // Standing on the last level makes ZoomToggle take its leaving branch, so onToggleZoom fires
    // here as well. An empty list gives -1, which also leaves and resets the index to 0.
    IndexZoom = LastZoomIndex();
    ZoomToggle();
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    // A plus of 0 counts as a step shallower. The inner max keeps the index at 0 when the list is
    // empty.
    if (plus >= 1)
        IndexZoom = std::min(IndexZoom + 1, std::max(LastZoomIndex(), 0));
    else
        IndexZoom = std::max(IndexZoom - 1, 0);
}

void Gun::OnGUI() {
    if (!Active || !NormalCamera || !NormalCamera->enabled() || Zooming || !CrosshairImg) return;
    Crosshair::DrawCentred(CrosshairImg);
}

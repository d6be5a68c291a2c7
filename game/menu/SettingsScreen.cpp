/*
 * Moves the settings both ways between the run's config and the controls. Opening shows the config
 * through ShowValues; a moved control calls Commit, which reads the controls, clamps, writes the
 * config, refreshes the controls and announces the change. The showing_ flag keeps that refresh
 * from being taken for new input. Commit only marks the values unsaved, and OnDisable starts the
 * file write, so closing by Close or by hiding the parent panel saves alike.
 */
#include "game/menu/SettingsScreen.h"

#include <cstdio>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "game/core/AudioManager.h"

void SettingsScreen::Awake() {
    // The value passed in is ignored, as Commit reads all the controls again.
    auto onSlide = [this](float) { Commit(); };
    auto onFlip = [this](bool) { Commit(); };
    for (engine::Slider* s : {sensitivity.Get(), musicVolume.Get(), effectsVolume.Get()})
        if (s) s->onValueChanged.AddListener(this, onSlide);
    for (engine::Toggle* t : {invertY.Get(), fullscreen.Get(), actionCamera.Get(), showAmmo.Get(),
                              showMagnification.Get(), showWind.Get(), showRange.Get()})
        if (t) t->onValueChanged.AddListener(this, onFlip);
    if (back) back->onClick.AddListener(this, [this] { Close(); });
    if (quality) quality->onClick.AddListener(this, [this] { StepQuality(); });
    if (touchControls)
        touchControls->onClick.AddListener(this, [this] {
            // Steps auto to always to never and round again; any other stored value goes to auto.
            touchMode_ = touchMode_ == PlayerSettings::kTouchAuto     ? PlayerSettings::kTouchAlways
                         : touchMode_ == PlayerSettings::kTouchAlways ? PlayerSettings::kTouchNever
                                                                      : PlayerSettings::kTouchAuto;
            Commit();
        });
    if (sensitivity) {
        // Limits come from PlayerSettings, so slider and settings share one range.
        sensitivity->minValue = PlayerSettings::kMinSensitivity;
        sensitivity->maxValue = PlayerSettings::kMaxSensitivity;
    }
}

void SettingsScreen::OnEnable() {
    // Read from the config on each opening, so changes made elsewhere since the last one show up.
    ShowValues(PlayerSettings::FromConfig(engine::Engine::Current().config()));
}

void SettingsScreen::Close() {
    if (AudioManager::instance)
        AudioManager::instance->PlaySingleSFX(AudioManager::instance->Click, 1.0f);
    // Saving is left to OnDisable, which hiding the object triggers.
    gameObject().SetActive(false);
}

void SettingsScreen::ShowValues(const PlayerSettings& s) {
    // Commit returns at once while this is up. It must be lowered at the end: an early return
    // added in between would leave every later change ignored.
    showing_ = true;
    auto slide = [](const engine::Ref<engine::Slider>& slider, float v) {
        if (!slider) return;
        slider->SetValueWithoutNotify(v);
        slider->UpdateVisuals();
    };
    auto flip = [](const engine::Ref<engine::Toggle>& toggle, bool on) {
        if (toggle) toggle->SetIsOnWithoutNotify(on);
    };
    slide(sensitivity, s.look.sensitivity);
    flip(invertY, s.look.invertY);
    slide(musicVolume, s.audio.musicVolume);
    slide(effectsVolume, s.audio.effectsVolume);
    flip(fullscreen, s.window.fullscreen);
    flip(actionCamera, s.actionCamera.enabled);
    flip(showAmmo, s.hud.showAmmo);
    flip(showMagnification, s.hud.showMagnification);
    flip(showWind, s.hud.showWind);
    flip(showRange, s.hud.showRange);
    touchMode_ = s.hud.touchControls;
    if (touchControlsValue) {
        std::string label = touchMode_;
        // Capitalises by ASCII offset, so the name must start with a lowercase letter: 'a' becomes
        // 'A'.
        if (!label.empty()) label[0] = static_cast<char>(label[0] - 'a' + 'A');
        touchControlsValue->text = label;
    }
    auto show = [](const engine::Ref<engine::Text>& label, const char* format, double v) {
        if (!label) return;
        // snprintf cuts longer text to 15 characters plus the terminator; a volume of 0.8 gives
        // "80%".
        char text[16];
        std::snprintf(text, sizeof text, format, v);
        label->text = text;
    };
    show(sensitivityValue, "%.2f", s.look.sensitivity);
    show(musicValue, "%.0f%%", s.audio.musicVolume * 100.0);
    show(effectsValue, "%.0f%%", s.audio.effectsVolume * 100.0);
    qualityShown_ = s.render.quality;
    if (qualityValue) qualityValue->text = qualityShown_;
    showing_ = false;
}

void SettingsScreen::StepQuality() {
    const auto& all = PlayerSettings::kQualities;
    // A name the list does not hold (a hand-edited file) steps to the first.
    size_t next = 0;
    // The remainder wraps the last entry to the first: with 3 names, index 2 gives (2 + 1) % 3 =
    // 0.
    for (size_t i = 0; i < std::size(all); ++i)
        if (qualityShown_ == all[i]) next = (i + 1) % std::size(all);
    qualityShown_ = all[next];
    Commit();
}

void SettingsScreen::Commit() {
    if (showing_) return;
    engine::Engine& eng = engine::Engine::Current();
    // Starting from the run's values keeps any setting without a control on this screen.
    PlayerSettings s = PlayerSettings::FromConfig(eng.config());
    if (sensitivity) s.look.sensitivity = sensitivity->value();
    if (invertY) s.look.invertY = invertY->isOn();
    if (musicVolume) s.audio.musicVolume = musicVolume->value();
    if (effectsVolume) s.audio.effectsVolume = effectsVolume->value();
    if (fullscreen) s.window.fullscreen = fullscreen->isOn();
    if (quality) s.render.quality = qualityShown_;
    if (actionCamera) s.actionCamera.enabled = actionCamera->isOn();
    if (showAmmo) s.hud.showAmmo = showAmmo->isOn();
    if (showMagnification) s.hud.showMagnification = showMagnification->isOn();
    if (showWind) s.hud.showWind = showWind->isOn();
    if (showRange) s.hud.showRange = showRange->isOn();
    if (touchControls) s.hud.touchControls = touchMode_;
    // Clamped before the config sees it, and ShowValues then puts the clamped values back on the
    // controls, so screen and config agree.
    s.Clamp();
    s.ApplyTo(eng.config());
    ShowValues(s);
    unsaved_ = true;
    // Comes last, so a listener that reads the config finds the new values.
    PlayerSettings::Changed().Invoke();
}

void SettingsScreen::OnDisable() {
    // Hidden with the panel it sits on (the pause panel on Resume): closed too, so
    // that panel opens on its own buttons next time. Safe here: the object is already
    // inactive in the hierarchy, so this only clears its own flag.
    if (gameObject().activeSelf() && !gameObject().activeInHierarchy())
        gameObject().SetActive(false);
    // Saved once when the screen closes, not on every step of a dragged slider.
    if (!unsaved_) return;
    // Lowered before the write begins; closing again without a new Commit then writes nothing.
    unsaved_ = false;
    engine::Engine& eng = engine::Engine::Current();
    // Off the frame that closes the screen: the write waits for the disk.
    PlayerSettings::FromConfig(eng.config())
        .SaveSoon(PlayerSettings::PathIn(eng.platform().DataFolder()),
                  "SettingsScreen: the settings apply to this run but were not saved",
                  engine::Log::Channel::Error, engine::Log::Level::Error);
}

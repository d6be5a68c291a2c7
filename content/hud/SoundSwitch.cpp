/*
 * Flips the game-wide sound flag and makes the listener's volume and the label follow it. The
 * label is also refreshed on enabling, since the flag is static and can change while this
 * component is disabled.
 */
#include "content/hud/SoundSwitch.h"

#include "engine/audio/AudioListener.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"

namespace content {

void SoundSwitch::OnEnable() {
    ShowState();
}

void SoundSwitch::Toggle() {
    AudioManager::isSoundOn = !AudioManager::isSoundOn;
    // Set before the click plays, so that the click confirming the switch to on can be heard.
    engine::AudioListener::volume = AudioManager::isSoundOn ? 1.0f : 0.0f;
    if (AudioManager::instance) {
        AudioManager& audio = *AudioManager::instance;
        if (AudioManager::isSoundOn) {
            audio.PlaySingleSFX(audio.Click, 1.0f);
            audio.resumeBGSound();
        } else {
            audio.stopSingle();
        }
    }
    ShowState();
}

void SoundSwitch::ShowState() {
    if (label) label->text = AudioManager::isSoundOn ? "SOUND: ON" : "SOUND: OFF";
}

}  // namespace content

// SoundMix: the levels at which the beds play under the effects. Together with the
// clip peaks of GameSounds they put a shot at least 12 dB over the music, its
// wind and a level's animal loop at the player; the sound tests measure it.
#pragma once

namespace content {

struct SoundMix {
    // Gains over the game's own requests on the music and ambient channels.
    static constexpr float kMusicLevel = 0.85f;
    static constexpr float kAmbientLevel = 0.22f;  // the animal loops: about -13 dB
    // After a shot the beds drop by about 9 dB and come back within a second.
    static constexpr float kDuckLevel = 0.35f;
    static constexpr float kDuckSeconds = 0.9f;
};

}  // namespace content

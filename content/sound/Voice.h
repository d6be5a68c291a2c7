// Voice: a throat-and-mouth model for animal calls: a rough buzz shaped by formants.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/sound/Glide.h"
#include "content/sound/Synth.h"

namespace content {

// What one call sounds like. The defaults are a plain, mid-sized open-mouthed
// call; each animal changes the few fields that make it that animal.
struct VoiceDef {
    std::vector<Glide::Point> pitch = {{0.0f, 120.0f}, {1.0f, 120.0f}};  // Hz
    std::vector<Glide::Point> loudness = {{0.0f, 0.0f}, {0.1f, 1.0f}, {1.0f, 0.0f}};
    // Resonances of the throat and mouth, Hz, and how strongly each sounds.
    std::array<float, 3> formants = {450.0f, 1000.0f, 2400.0f};
    std::array<float, 3> formantGains = {1.0f, 0.5f, 0.2f};
    float formantQ = 4.0f;
    // Opening the mouth moves every formant up together; 1 is the values above.
    std::vector<Glide::Point> mouth = {{0.0f, 1.0f}};
    float roughness = 0.3f;      // irregular flutter of the folds: 0 smooth, 1 a rattling growl
    float flutterHz = 70.0f;     // how often the flutter changes; growls sit near 60 to 90
    float jitter = 0.02f;        // random pitch wobble, as a fraction of the pitch
    float subharmonic = 0.0f;    // level of a tone an octave down: the chest of a big animal
    float breath = 0.15f;        // breath noise through the same mouth
    float drive = 1.5f;          // saturation: higher is harsher
    float body = 0.25f;          // unfiltered low buzz under the formants
    float brightness = 4000.0f;  // Hz; a big throat and mouth pass little above this
    uint32_t seed = 1;
};

class Voice {
public:
    static Signal Render(const VoiceDef& def, int rate = kSoundRate);
};

}  // namespace content

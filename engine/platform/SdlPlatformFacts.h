// SdlPlatformFacts: what SDL knows about the machine (its data folder for the
// game, memory size, platform name), written into the engine's Platform. Needs no
// window, so headless runs use it too.
#pragma once

namespace engine {

class Platform;

class SdlPlatformFacts {
public:
    struct Apply {
        bool dataFolder = true;  // off when --data-dir was given
        bool operatingSystem = true;
        bool memory = true;
    };
    static void Fill(Platform& platform, const Apply& what);
};

}  // namespace engine

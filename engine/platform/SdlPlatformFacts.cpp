/*
 * Asks SDL for each fact switched on in the caller's Apply and writes it into the Platform. When
 * SDL has no data folder or reports no memory size, that setter is not called and the Platform
 * keeps what it had.
 */
#include "engine/platform/SdlPlatformFacts.h"

#include <SDL.h>

#include <string>

#include "engine/platform/Platform.h"
#include "engine/util/Log.h"

namespace engine {

void SdlPlatformFacts::Fill(Platform& platform, const Apply& what) {
    if (what.dataFolder) {
        // No organisation folder: the same place Platform::DefaultDataFolder names.
        if (char* pref = SDL_GetPrefPath("", "ridgeline")) {
            platform.SetDataFolder(pref);
            SDL_free(pref);
        } else {
            Log::Warn("platform: no data folder from SDL ({}); using {}", SDL_GetError(),
                      Platform::DefaultDataFolder().string());
        }
    }
    if (what.operatingSystem) {
        const std::string name = SDL_GetPlatform();
        const std::string detected = Platform::DetectOperatingSystem();
        // A prefix test, so the system is not named twice: "Linux" with "Linux 6.1" stays as it
        // is, with "Debian 12" it becomes "Linux Debian 12".
        platform.SetOperatingSystem(detected.rfind(name, 0) == 0 ? detected
                                                                 : name + " " + detected);
    }
    if (what.memory) {
        const int ram = SDL_GetSystemRAM();
        if (ram > 0) platform.SetSystemMemorySizeMB(ram);
    }
}

}  // namespace engine

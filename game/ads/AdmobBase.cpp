/*
 * Decides whether the ad SDK may run, from the system description and the memory size, and reads
 * the screen's orientation for ad requests.
 */
#include "game/ads/AdmobBase.h"

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"

namespace {
constexpr std::string_view kBrokenSystem = "Android OS 8.1.0";
constexpr int kMinimumMemoryMB = 1024;
}  // namespace

bool AdmobBase::IsValidSDK() {
    return IsValidSDK(engine::Engine::Current().platform());
}

services::ScreenOrientation AdmobBase::CurrentOrientation() {
    // A square screen counts as landscape, since the height must be strictly greater.
    return engine::Screen::height() > engine::Screen::width()
               ? services::ScreenOrientation::Portrait
               : services::ScreenOrientation::Landscape;
}

bool AdmobBase::IsValidSDK(const engine::Platform& platform) {
    const std::string os = platform.OperatingSystem();
    // A description shorter than the prefix cannot name that system; it is valid.
    if (std::string_view(os).substr(0, kBrokenSystem.size()) != kBrokenSystem) return true;
    // On the matched system, 1023 MB is refused and 1024 MB is accepted.
    return platform.SystemMemorySizeMB() >= kMinimumMemoryMB;
}

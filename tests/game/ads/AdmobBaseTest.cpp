/*
 * Checks the device gate: a system string that starts with "Android OS 8.1.0" needs at least 1024
 * MB, and other systems pass whatever their memory.
 */
#include "game/ads/AdmobBase.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

struct Device {
    const char* os;
    int memoryMB;
    bool valid;
};

class AdmobBaseTest : public ::testing::TestWithParam<Device> {};

TEST_P(AdmobBaseTest, IsValidSDK) {
    const Device& d = GetParam();
    // IsValidSDK takes no arguments, so the engine must exist and its platform values be set
    // before the call.
    engine::Engine eng;
    eng.platform().SetOperatingSystem(d.os);
    eng.platform().SetSystemMemorySizeMB(d.memoryMB);
    EXPECT_EQ(AdmobBase::IsValidSDK(), d.valid) << d.os << ", " << d.memoryMB << " MB";
}

// The rows 1023 and 1024 sit on both sides of the memory limit, while 8.1.1 with 512 MB passes
// because it differs from the prefix in its last character.
INSTANTIATE_TEST_SUITE_P(
    Devices, AdmobBaseTest,
    ::testing::Values(Device{"Android OS 8.1.0 / API-27 (OPM1.171019.011)", 1023, false},
                      Device{"Android OS 8.1.0 / API-27 (OPM1.171019.011)", 1024, true},
                      Device{"Android OS 8.1.0", 512, false},  // exactly the prefix
                      Device{"Android OS 8.1.1 / API-27", 512, true},
                      Device{"Android OS 9 / API-28 (PPR1.180610.011)", 512, true},
                      Device{"android os 8.1.0 / API-27", 512, true},  // ordinal comparison
                      Device{"Android OS 8.1", 512, true},             // shorter than the prefix
                      Device{"", 512, true}, Device{"Linux 6.1.0-18-amd64 x86_64", 256, true}));

}  // namespace

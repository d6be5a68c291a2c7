#include "content/sound/Noise.h"

namespace content {

Noise::Noise(uint32_t seed) {
    // xorshift starts from a nearly empty state as sparse as a small seed; a
    // hash spreads the bits so seeds 1, 2, 3 do not begin almost alike.
    uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    state_ = z != 0 ? z : 0x6D2B79F5u;  // zero is xorshift's one fixed point
}

}  // namespace content

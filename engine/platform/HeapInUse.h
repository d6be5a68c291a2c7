// HeapInUse: the bytes the process's heap hands out right now, over all threads'
// arenas (glibc's count; 0 where the C library keeps none). Cheap enough to read
// around a call, to see what the call kept.
#pragma once

#include <cstdint>

namespace engine {

int64_t HeapInUse();

}  // namespace engine

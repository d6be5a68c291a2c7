#include "engine/platform/HeapInUse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

int64_t HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Small blocks from the arenas, and the big ones mapped on their own.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

}  // namespace engine

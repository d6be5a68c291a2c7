#include "AllocationCounter.h"

#include <cstddef>

// glibc's own allocator, under the names it exports for wrappers like this one.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
}

namespace {
// Per thread: a frame's allocations are the main loop's, while the analytics
// writer and the sound workers allocate on their own threads without costing it.
thread_local long t_allocations = 0;
}  // namespace

long bench::AllocationCount() {
    return t_allocations;
}

// Counting at malloc, not at operator new, sees what the libraries allocate too:
// Bullet's pair cache and manifolds, the C libraries' buffers. operator new comes
// here through glibc's default one.
extern "C" {
void* malloc(std::size_t size) {
    ++t_allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++t_allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    ++t_allocations;
    return __libc_realloc(p, size);
}
}

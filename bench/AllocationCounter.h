// AllocationCounter: how many heap allocations the process has made, for the
// benchmarks that report allocations per frame.
#pragma once

namespace bench {

// Every malloc, calloc and realloc the calling thread has made so far (operator
// new, the libraries' allocators and the C libraries' buffers all come through
// them).
// Linking a benchmark that calls this puts counting ones in front of glibc's, so
// benchmarks that do not count keep the plain allocator.
long AllocationCount();

}  // namespace bench

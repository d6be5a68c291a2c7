// AllocationCounter: how many heap allocations the process has made, for the
// benchmarks that report allocations per frame.
#pragma once

namespace bench {

// Every call of the global operator new so far. Linking a benchmark that calls
// this replaces the global allocator with a counting one (malloc underneath),
// so benchmarks that do not count keep the default allocator.
long AllocationCount();

}  // namespace bench

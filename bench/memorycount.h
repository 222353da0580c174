#pragma once

// Counting the heap a benchmark uses: the bytes in use now, and the most in use since Start().
// With the GNU C library the program's own malloc, calloc, realloc and free stand in for the
// library's (they forward to it), so every allocation is counted, Qt's included. Elsewhere
// nothing is counted and Counting() is false. Include this header in one benchmark source only.
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define TESSARC_BENCH_COUNTS_MEMORY 1
#endif

namespace benchmem {

struct Usage {
    std::int64_t current = 0; ///< bytes in use
    std::int64_t peak = 0;    ///< the most bytes in use since Start()
};

inline std::atomic<std::int64_t> current{0}, peak{0};

inline void Add(std::int64_t bytes) {
    const std::int64_t now = current.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

inline Usage Now() {
    return {current.load(), peak.load()};
}

/// The usage now, with the peak reset to it.
inline Usage Start() {
    peak.store(current.load());
    return Now();
}

inline bool Counting() {
#ifdef TESSARC_BENCH_COUNTS_MEMORY
    return true;
#else
    return false;
#endif
}

} // namespace benchmem

#ifdef TESSARC_BENCH_COUNTS_MEMORY
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    if (p)
        benchmem::Add(std::int64_t(malloc_usable_size(p)));
    return p;
}

void* calloc(std::size_t count, std::size_t size) {
    void* p = __libc_calloc(count, size);
    if (p)
        benchmem::Add(std::int64_t(malloc_usable_size(p)));
    return p;
}

void* realloc(void* old, std::size_t n) {
    const std::int64_t before = old ? std::int64_t(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, n);
    if (p)
        benchmem::Add(std::int64_t(malloc_usable_size(p)) - before);
    else if (n == 0)
        benchmem::Add(-before);
    return p;
}

void free(void* p) {
    if (p)
        benchmem::Add(-std::int64_t(malloc_usable_size(p)));
    __libc_free(p);
}
}
#endif
